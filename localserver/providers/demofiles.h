#pragma once
// The files of the demo's cases, made in code as what their names say: a PDF document of text
// lines or a drawing (the Kai face that stands in for "標楷體", its glyphs embedded), a floor
// plan, a scanned paper or a photograph as a picture (JPEG, PNG or TIFF), and a word-processor
// document (.docx). Needs a QGuiApplication (the font database).

#include "platform/image/pictureformat.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace casedesk::localserver::seed {

// A4 pages: the title centred at the top of the first page, then the lines one below the
// other, onto further pages when they do not fit; a line starting with blanks is indented by
// them. The PDF's title is the document's.
QByteArray TextPdf(const QString& title, const QStringList& lines);

// A drawing on an A4 landscape page: the site's floor plan (its rooms, corridor and stairs, and
// the extinguishers' marks) above a title block of the drawing's title and the lines.
QByteArray DrawingPdf(const QString& title, const QString& site, const QStringList& lines);

// The site's floor plan with the site's name under it, in the format.
QByteArray FloorPlanPicture(const QString& site, image::PictureFormat format);

// A paper scanned: a framed sheet with its title and lines (a certificate, a permit).
QByteArray ScannedPaperPicture(const QString& title, const QStringList& lines, image::PictureFormat format);

// What a photograph shows.
enum class PhotoSubject {
    Portrait,  // a person's head and shoulders
    Conduits,  // conduits laid in a floor slab before the concrete is poured
};
// A photograph of the subject with the caption in its corner (none when empty).
QByteArray PhotoPicture(PhotoSubject subject, const QString& caption, image::PictureFormat format);

// A word-processor document (Office Open XML, ".docx"): the title as a heading, then one
// paragraph per line.
QByteArray WordDocument(const QString& title, const QStringList& lines);

}  // namespace casedesk::localserver::seed
