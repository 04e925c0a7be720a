// Builds one workbook template from its text source:
//   maketemplate SOURCE.tpl OUTPUT.xlsx
// The build runs it for every source under update/templates/.
#include "platform/apperror.h"
#include "platform/excel/templatesource.h"

#include <QCoreApplication>
#include <QTextStream>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    QTextStream err(stderr);
    if (args.size() != 3) {
        err << "usage: maketemplate SOURCE.tpl OUTPUT.xlsx\n";
        return 2;
    }
    try {
        excel::buildFromSourceFile(args[1]).save(args[2]);
    } catch (const AppError& e) {
        err << e.text << '\n';
        return 1;
    }
    return 0;
}
