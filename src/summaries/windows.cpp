/*
 * Ties each summary window class to a text name in the shared form registry.
 */
#include "summaries/windows.h"

#include "platform/forms/form.h"
#include "summaries/ICMAL.h"
#include "summaries/ICMALGRUPLARI.h"
#include "summaries/KAPAKICMAL.h"

namespace summaries {

void registerSummaryWindows() {
    // Renaming the class leaves this text unchanged, since it is a plain literal.
    ui::forms().registerWindow<ICMAL>(QStringLiteral("ICMAL"));
    ui::forms().registerWindow<KAPAKICMAL>(QStringLiteral("KAPAKICMAL"));
    ui::forms().registerWindow<ICMALGRUPLARI>(QStringLiteral("ICMALGRUPLARI"));
}

}  // namespace summaries
