#include "shipment/save/stages.h"

namespace shipment::save::detail {

namespace {

// Not written yet: plans nothing and writes nothing.
class YKTALISSIP final : public Stage {
public:
    std::optional<Refusal> plan(Context&) override { return std::nullopt; }
    void write(Context&) override {}
};

}  // namespace

std::unique_ptr<Stage> fuelPurchaseStage() { return std::make_unique<YKTALISSIP>(); }

}  // namespace shipment::save::detail
