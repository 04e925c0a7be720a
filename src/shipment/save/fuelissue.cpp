#include "shipment/save/stages.h"

namespace shipment::save::detail {

namespace {

// Not written yet: plans nothing and writes nothing.
class YKTDGRSATIS final : public Stage {
public:
    std::optional<Refusal> plan(Context&) override { return std::nullopt; }
    void write(Context&) override {}
};

}  // namespace

std::unique_ptr<Stage> fuelIssueStage() { return std::make_unique<YKTDGRSATIS>(); }

}  // namespace shipment::save::detail
