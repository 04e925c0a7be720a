#pragma once
// Workbook templates are written as readable text and built into xlsx files by
// the build (tools/maketemplate). One command a line; "#" starts a comment;
// texts stand in double quotes with \" \\ and \n escapes:
//
//   sheet "Sayfa1"                    the first sheet's name; a later one adds a sheet
//   orientation landscape             or portrait
//   width A 12                        column width in characters; "width B:F 9" for several
//   height 1 24                       row height in points; "height 3:5 15" for several
//   style head bold align=center border=thin fill=D9D9D9 wrap
//                                     a named set of formats: bold, italic, wrap,
//                                     size=N, font="Arial", format="#,##0.00",
//                                     align=left|center|right|general,
//                                     border=thin|medium|thick|double|dashed|dotted|hair, fill=RRGGBB
//   text A1 "SEFER LİSTESİ" head      a text, then the styles to give the cell
//   number I4 0 money                 a number
//   date A4 2024-01-31 day            a date (ISO)
//   formula L4 "=I4*J4" money         a formula, written as given
//   format A4:S4 money                styles on a range without a value
//   outline A3:S40 medium             a border around a range
//   merge A1:S1
//
// Any other line is refused with err::TemplateUnreadable naming its line.
#include "platform/excel/workbook.h"

#include <QString>

namespace excel {

Workbook buildFromSource(const QString& source, const QString& origin = QString());
Workbook buildFromSourceFile(const QString& path);

}  // namespace excel
