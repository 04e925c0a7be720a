/*
 * Ties the code name GELIRGIDER to its window class in the form registry.
 */
#include "expenses/lists/windows.h"

#include "expenses/lists/GELIRGIDER.h"
#include "platform/forms/form.h"

namespace expenses {

void registerListWindows()
{
    ui::forms().registerWindow<GELIRGIDER>(QStringLiteral("GELIRGIDER"));
}

}  // namespace expenses
