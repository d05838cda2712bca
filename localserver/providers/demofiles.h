#pragma once
// The files of the demo's cases, made in code as what their names say: a PDF document of text
// lines (the Kai face that stands in for "標楷體", its glyphs embedded) and a floor plan drawn as
// a picture (JPEG, PNG or TIFF). Needs a QGuiApplication (the font database).

#include "platform/image/pictureformat.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace casedesk::localserver::seed {

// A4 pages: the title centred at the top of the first page, then the lines one below the
// other, onto further pages when they do not fit; a line starting with blanks is indented by
// them. The PDF's title is the document's.
QByteArray TextPdf(const QString& title, const QStringList& lines);

// A floor plan of the site (its rooms, corridor and stairs, and the extinguishers' marks) with
// the site's name under it, in the format.
QByteArray FloorPlanPicture(const QString& site, image::PictureFormat format);

}  // namespace casedesk::localserver::seed
