#pragma once
// Display and edit formats as the dataset definitions write them: date formats with the
// platform's letters (yyyy, mm, dd, hh, nn, ss, zzz; "mm" right after "hh" means minutes) and
// number formats with "0", "#", ",", "." and up to three ";"-separated sections
// (positive;negative;zero), quoted literals kept.

#include <QDateTime>
#include <QString>

namespace casedesk::data {

QString FormatDateTime(const QString& format, const QDateTime& value);
QString FormatFloat(const QString& format, double value);

}  // namespace casedesk::data
