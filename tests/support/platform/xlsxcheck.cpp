/*
 * Reads workbooks back through openpyxl, and separately turns them into CSV with an office
 * program. dump sends a workbook's path as one JSON line to a long-lived python process and parses
 * the one line that answers into root, where the Dump methods look things up. Requests and answers
 * carry no number, so each answer must be read before the next path is written. convertToCsv and
 * readCsv do not touch that process.
 */
#include "xlsxcheck.h"

#include "childprocess.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUrl>

namespace xlsxcheck {

namespace {

// Says "ready" once openpyxl is imported, then reads workbooks one after
// another: a JSON array holding a workbook's path on each line of its input, a
// line of JSON for each on its output (the dump, or {"error": ...} when
// openpyxl could not read it).
const char* const ReaderScript = R"PY(
import datetime, json, sys, traceback
import openpyxl
sys.stdout.write("ready\n")
sys.stdout.flush()

def dump(path):
    wb = openpyxl.load_workbook(path)
    out = {"sheets": []}
    for ws in wb.worksheets:
        cells = {}
        for row in ws.iter_rows():
            for c in row:
                v = c.value
                entry = {"b": bool(c.font.b), "fmt": c.number_format}
                if v is None:
                    if not entry["b"]:
                        continue
                    entry["v"] = ""
                elif isinstance(v, bool):
                    entry["v"] = "b:" + ("true" if v else "false")
                elif isinstance(v, (datetime.datetime, datetime.date)):
                    entry["v"] = "d:" + v.isoformat()
                elif isinstance(v, (int, float)):
                    entry["v"] = "n:" + repr(float(v))
                elif c.data_type == "f":
                    entry["v"] = "f:" + str(v)
                else:
                    entry["v"] = "s:" + str(v)
                cells[c.coordinate] = entry
        widths = {k: d.width for k, d in ws.column_dimensions.items() if d.customWidth}
        for k, d in list(ws.column_dimensions.items()):
            if d.customWidth and d.min and d.max:
                for i in range(d.min, d.max + 1):
                    widths[openpyxl.utils.get_column_letter(i)] = d.width
        heights = {str(k): d.height for k, d in ws.row_dimensions.items() if d.height is not None}
        out["sheets"].append({"name": ws.title, "cells": cells,
                              "merges": sorted(str(r) for r in ws.merged_cells.ranges),
                              "widths": widths, "heights": heights,
                              "orientation": ws.page_setup.orientation or ""})
    return out

for line in sys.stdin:
    try:
        text = json.dumps(dump(json.loads(line)[0]))
    except Exception:
        text = json.dumps({"error": traceback.format_exc()})
    sys.stdout.write(text + "\n")
    sys.stdout.flush()
)PY";

// Until the process has a whole line to read, or has ended without one.
bool lineComes(QProcess& proc) {
    // The wait also fails when the process ends, but its last line may have reached the buffer by
    // then, so the buffer is asked once more. A last piece without a newline does not count as a
    // line.
    while (!proc.canReadLine())
        if (!proc.waitForReadyRead(-1) && !proc.canReadLine()) return false;
    return true;
}

// The one python that reads this process's workbooks, started with the
// first look for one that has openpyxl: a python a workbook spent a quarter of
// a second starting and importing openpyxl, a tenth of the workbook tests'
// time. It ends with the process; one that ended is started again.
QProcess* reader(const QString& py, QString* error) {
    static QProcess* proc = nullptr;
    // A running reader is returned whatever py names; py matters only when one has to be started.
    if (proc && proc->state() == QProcess::Running) return proc;
    // Null on the first call; later a reader that ended, or one whose start failed for the python
    // tried before.
    delete proc;
    proc = new QProcess;
    childprocess::endsWithTest(*proc);
    proc->start(py, {QStringLiteral("-c"), QString::fromUtf8(ReaderScript)});
    // "ready" comes only after the import, so a python without openpyxl ends without a line and
    // its traceback is on standard error.
    if (!proc->waitForStarted(-1) || !lineComes(*proc) || proc->readLine().trimmed() != "ready") {
        *error = QString::fromUtf8(proc->readAllStandardError());
        // A program that could not be launched writes nothing, so the reason comes from QProcess.
        if (error->isEmpty()) *error = QStringLiteral("python did not start: ") + proc->errorString();
        return nullptr;
    }
    return proc;
}

}  // namespace

QString python() {
    // Searched once per process; an empty result is kept as well, so a python installed meanwhile
    // is not noticed.
    static const QString found = [] {
        QStringList candidates = {QStringLiteral("/usr/bin/python3")};
        const QString onPath = QStandardPaths::findExecutable(QStringLiteral("python3"));
        if (!onPath.isEmpty()) candidates << onPath;
        for (const QString& p : candidates) {
            QString error;
            // The test is a real start: the reader that passes stays running, and dump then uses
            // it.
            if (QFile::exists(p) && reader(p, &error)) return p;
        }
        return QString();
    }();
    return found;
}

Dump dump(const QString& xlsxPath) {
    Dump d;
    const QString py = python();
    if (py.isEmpty()) {
        d.error = QStringLiteral("no python3 with openpyxl");
        return d;
    }
    // Usually the reader that python() started; a new one if that has ended since.
    QProcess* proc = reader(py, &d.error);
    if (!proc) return d;
    // The reader's folder is the one this process had when it started.
    const QString path = QFileInfo(xlsxPath).absoluteFilePath();
    // Compact JSON escapes line breaks inside the path, so the request stays on the single line
    // the script reads.
    proc->write(QJsonDocument(QJsonArray{path}).toJson(QJsonDocument::Compact) + '\n');
    // Fails only when python itself ended. A workbook openpyxl cannot read still gets a line, the
    // error object handled below, and the reader goes on to the next one.
    if (!lineComes(*proc)) {
        d.error = QString::fromUtf8(proc->readAllStandardError());
        if (d.error.isEmpty()) d.error = QStringLiteral("openpyxl did not finish");
        return d;
    }
    QJsonParseError pe;
    const QJsonDocument doc = QJsonDocument::fromJson(proc->readLine(), &pe);
    if (pe.error != QJsonParseError::NoError) {
        d.error = pe.errorString();
        return d;
    }
    if (doc.object().contains(QStringLiteral("error"))) {
        d.error = doc.object().value(QStringLiteral("error")).toString();
        return d;
    }
    // Filled only here: after an error root stays empty, and the lookups give empty strings, false
    // or -1.
    d.root = doc.object();
    return d;
}

// Sheets count from 1, so index 1 is the array's element 0. An index out of range gives an empty
// object, which the lookups below treat like a missing cell.
QJsonObject Dump::sheet(int index) const {
    const QJsonArray sheets = root.value(QStringLiteral("sheets")).toArray();
    return index >= 1 && index <= sheets.size() ? sheets.at(index - 1).toObject() : QJsonObject();
}

// The value carries its type in front: the number 12 reads "n:12.0", the text 12 "s:12", true
// "b:true". An empty string means a cell that is not in the dump or an empty bold one; bold tells
// these apart.
QString Dump::cell(int s, const QString& address) const {
    return sheet(s).value(QStringLiteral("cells")).toObject().value(address).toObject().value(QStringLiteral("v")).toString();
}

bool Dump::bold(int s, const QString& address) const {
    return sheet(s).value(QStringLiteral("cells")).toObject().value(address).toObject().value(QStringLiteral("b")).toBool();
}

// Empty for a cell with neither value nor bold font, even if it has a format, since the script
// leaves such cells out.
QString Dump::numberFormat(int s, const QString& address) const {
    return sheet(s).value(QStringLiteral("cells")).toObject().value(address).toObject().value(QStringLiteral("fmt")).toString();
}

// Sorted as text by the script, so "A10:B10" comes before "A2:B2".
QStringList Dump::merges(int s) const {
    QStringList out;
    for (const auto& v : sheet(s).value(QStringLiteral("merges")).toArray()) out << v.toString();
    return out;
}

// -1 when the column has no custom width. The script spreads a width set for a range over its
// columns, so one set for B to D is found under each letter.
double Dump::width(int s, const QString& column) const {
    const QJsonValue v = sheet(s).value(QStringLiteral("widths")).toObject().value(column);
    return v.isDouble() ? v.toDouble() : -1;
}

// Rows are keyed by their number as text, row 3 under "3"; -1 when the row has no height of its
// own.
double Dump::height(int s, int row) const {
    const QJsonValue v = sheet(s).value(QStringLiteral("heights")).toObject().value(QString::number(row));
    return v.isDouble() ? v.toDouble() : -1;
}

QString Dump::orientation(int s) const { return sheet(s).value(QStringLiteral("orientation")).toString(); }

QString office() {
    for (const char* name : {"soffice", "libreoffice"}) {
        const QString p = QStandardPaths::findExecutable(QString::fromLatin1(name));
        if (!p.isEmpty()) return p;
    }
    return QString();
}

int convertToCsv(const QStringList& workbooks, const QString& outDir, QString* log) {
    // A profile of its own keeps the run apart from an office already open on the user's profile.
    // Declared before proc, it is removed only after proc is destroyed.
    QTemporaryDir profile;
    QStringList args = {QStringLiteral("-env:UserInstallation=") + QUrl::fromLocalFile(profile.path()).toString(),
                        QStringLiteral("--headless"), QStringLiteral("--norestore"),
                        QStringLiteral("--convert-to"), QStringLiteral("csv:Text - txt - csv (StarCalc):44,34,76,1"),
                        QStringLiteral("--outdir"), outDir};
    args << workbooks;
    QProcess proc;
    proc.setProcessChannelMode(QProcess::MergedChannels);
    childprocess::endsWithTest(proc);
    proc.start(office(), args);
    const bool finished = childprocess::waitForEnd(proc);
    // Taken before the result is judged, so a failed run leaves its messages too.
    if (log) *log = QString::fromLocal8Bit(proc.readAll());
    if (!finished) return -1;
    // After a crash the exit code means nothing, so -1 stands for it as for a run that did not
    // finish.
    return proc.exitStatus() == QProcess::NormalExit ? proc.exitCode() : -1;
}

// One pass with a single state, quoted: inside quotes commas and line breaks belong to the cell.
// The line "a,""b""",c gives the cells a,"b" and c. A file that cannot be opened gives no rows,
// just as an empty one does.
QList<QStringList> readCsv(const QString& path) {
    QFile f(path);
    QList<QStringList> rows;
    if (!f.open(QIODevice::ReadOnly)) return rows;
    const QString text = QString::fromUtf8(f.readAll());
    QStringList row;
    QString cell;
    bool quoted = false;
    for (int i = 0; i < text.size(); ++i) {
        const QChar ch = text[i];
        if (quoted) {
            // A doubled quote is one quote of the text; the extra step keeps its second half from
            // closing the cell.
            if (ch == '"' && i + 1 < text.size() && text[i + 1] == '"') { cell += '"'; ++i; }
            else if (ch == '"') quoted = false;
            else cell += ch;
        } else if (ch == '"') {
            quoted = true;
        } else if (ch == ',') {
            row << cell;
            cell.clear();
        } else if (ch == '\n') {
            // The last cell has no comma after it, so the line end adds it; a blank line becomes a
            // row of one empty cell.
            row << cell;
            rows << row;
            row.clear();
            cell.clear();
        } else if (ch != '\r') {
            // A carriage return outside quotes is dropped, so both kinds of line end give the same
            // rows.
            cell += ch;
        }
    }
    // Adds a last line that has no newline; after a final newline both are empty and no extra row
    // appears.
    if (!cell.isEmpty() || !row.isEmpty()) rows << (row << cell);
    return rows;
}

}  // namespace xlsxcheck
