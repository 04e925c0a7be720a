/*
 * Registers seven windows under their code names and wires the carnet list to the register, so
 * that a carnet picked in the list is opened there.
 */
#include "documents/carnets/windows.h"

#include "documents/carnets/AVIS.h"
#include "documents/carnets/AVISLIST.h"
#include "documents/carnets/BELGEKONTROL.h"
#include "documents/carnets/KARNELIST.h"
#include "documents/carnets/KARNETANIM.h"
#include "documents/carnets/YDSOZLESMELIST.h"
#include "documents/carnets/YDTASIMASOZLESMESI.h"
#include "platform/forms/basics.h"
#include "platform/forms/picktargets.h"

namespace documents {

void registerCarnetWindows()
{
    ui::Forms& f = ui::forms();
    f.registerWindow<KARNETANIM>(QStringLiteral("KARNETANIM"));
    f.registerWindow<KARNELIST>(QStringLiteral("KARNELIST"));
    f.registerWindow<BELGEKONTROL>(QStringLiteral("BELGEKONTROL"));
    f.registerWindow<AVIS>(QStringLiteral("AVIS"));
    f.registerWindow<AVISLIST>(QStringLiteral("AVISLIST"));
    f.registerWindow<YDTASIMASOZLESMESI>(QStringLiteral("YDTASIMASOZLESMESI"));
    f.registerWindow<YDSOZLESMELIST>(QStringLiteral("YDSOZLESMELIST"));

    // The carnet list's pick for the register: the ID into its key box, and
    // Enter there (to the box itself: the list's closing moves the focus meanwhile).
    ui::registerPickTarget(QStringLiteral("KARNELIST"), KARNELIST::RegisterTag,
                           {[] { return static_cast<ui::Form*>(ui::forms().find<KARNETANIM>()); },
                            [](ui::Form* w, const QStringList& values, bool) {
                                // The cast holds because the finder above returns a KARNETANIM or
                                // null.
                                auto* carnets = static_cast<KARNETANIM*>(w);
                                // value(0) gives an empty text for an empty pick, where an index
                                // would read past the list's end.
                                carnets->TxtId->setText(values.value(0));
                                carnets->showWindow();
                                carnets->TxtId->setFocus(Qt::OtherFocusReason);
                                // Posted last, when the ID already stands in the box and the
                                // window is shown: the key acts on what the box holds at that
                                // moment, as if the clerk had typed the ID and pressed Enter.
                                ui::postKey(carnets->TxtId, Qt::Key_Return);
                            }});
}

}  // namespace documents
