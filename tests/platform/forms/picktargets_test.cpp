// The registry of pick targets: a delivery by tag reaches the registered
// window's handler with the values and the click, goes nowhere when that window
// is not loaded, and reports an unknown tag (also the same tag under another
// delivering window) so that the deliverer does what it does for any tag.
#include "formsfixture.h"

#include "platform/forms/picktargets.h"

namespace {

class PickCaller : public ui::Form {
public:
    PickCaller() : Form(QStringLiteral("PICKCALLER")) { setFormSize(3000, 2000); }
    QStringList received;
    bool click = false;
};

ui::PickTarget callerTarget(const char* what) {
    return {[] { return static_cast<ui::Form*>(ui::forms().find<PickCaller>()); },
            [what](ui::Form* w, const QStringList& values, bool click) {
                auto* caller = static_cast<PickCaller*>(w);
                caller->received = QStringList{QLatin1String(what)} + values;
                caller->click = click;
            }};
}

}  // namespace

class PickTargets : public FormsTest {};

TEST_F(PickTargets, ADeliveryGoesByTheDeliveringWindowAndTheTag) {
    ui::registerPickTarget(QStringLiteral("LISTA"), QStringLiteral("T1"), callerTarget("A/T1"));
    ui::registerPickTarget(QStringLiteral("CARDB"), QStringLiteral("T1"), callerTarget("B/T1"));

    // Not loaded: nothing written, and the deliverer learns it.
    EXPECT_EQ(ui::deliverPick(QStringLiteral("LISTA"), QStringLiteral("T1"), {"x"}), ui::Delivery::NoWindow);

    PickCaller* caller = ui::forms().get<PickCaller>();
    ASSERT_NE(caller, nullptr);
    EXPECT_EQ(ui::deliverPick(QStringLiteral("LISTA"), QStringLiteral("T1"), {"K1", "Ad"}, true),
              ui::Delivery::Delivered);
    EXPECT_EQ(caller->received, (QStringList{"A/T1", "K1", "Ad"}));
    EXPECT_TRUE(caller->click);
    // One tag, two delivering windows, two meanings.
    EXPECT_EQ(ui::deliverPick(QStringLiteral("CARDB"), QStringLiteral("T1"), {"K2"}), ui::Delivery::Delivered);
    EXPECT_EQ(caller->received, (QStringList{"B/T1", "K2"}));
    EXPECT_FALSE(caller->click);

    // Unknown: another tag, a tag of another window, a tag differing in case.
    caller->received.clear();
    for (const auto& [source, tag] : {std::pair{"LISTA", "T2"}, std::pair{"OTHER", "T1"}, std::pair{"LISTA", "t1"}}) {
        SCOPED_TRACE(std::string(source) + "/" + tag);
        EXPECT_FALSE(ui::pickTarget(QLatin1String(source), QLatin1String(tag)));
        EXPECT_EQ(ui::deliverPick(QLatin1String(source), QLatin1String(tag), {"K3"}), ui::Delivery::UnknownTag);
    }
    EXPECT_TRUE(caller->received.isEmpty());
}

// The registration runs again with every program start in a test process:
// a second registration of a pair replaces the first, it does not add to it.
TEST_F(PickTargets, RegisteringAPairAgainReplacesItsTarget) {
    ui::registerPickTarget(QStringLiteral("LISTC"), QStringLiteral("T"), callerTarget("first"));
    ui::registerPickTarget(QStringLiteral("LISTC"), QStringLiteral("T"), callerTarget("second"));
    PickCaller* caller = ui::forms().get<PickCaller>();
    ASSERT_NE(caller, nullptr);
    EXPECT_EQ(ui::deliverPick(QStringLiteral("LISTC"), QStringLiteral("T"), {"v"}), ui::Delivery::Delivered);
    EXPECT_EQ(caller->received, (QStringList{"second", "v"}));
}

TEST_F(PickTargets, APickerHandsTheCellsOfTheWholeRow) {
    auto* grid = new ui::FlexGrid(frame.get());
    grid->setColumns({{QStringLiteral("Kod"), 1000}, {QStringLiteral("Ad"), 0}, {QStringLiteral("Şehir"), 1500}});
    grid->setRows(1);
    const int row = grid->addRow({QStringLiteral("K1"), QStringLiteral("gizli sütun"), QStringLiteral("MÜNİH")});
    EXPECT_EQ(ui::gridRowCells(grid, row), (QStringList{"K1", "gizli sütun", "MÜNİH"}));
}
