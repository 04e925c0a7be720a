#include "documents/carnets/windows.h"

#include "documents/carnets/AVIS.h"
#include "documents/carnets/AVISLIST.h"
#include "documents/carnets/BELGEKONTROL.h"
#include "documents/carnets/KARNELIST.h"
#include "documents/carnets/KARNETANIM.h"
#include "documents/carnets/YDSOZLESMELIST.h"
#include "documents/carnets/YDTASIMASOZLESMESI.h"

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
}

}  // namespace documents
