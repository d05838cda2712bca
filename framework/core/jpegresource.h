#pragma once
// Pictures compiled into the program: the authority logos painted on the main window's
// background ("ID_QRA", "ID_Dov", "ID_Pelo", "ID_Zun", "ID_Brix"). The logos shipped here are
// placeholders; a deployment replaces the files under framework/core/resources/.

#include <QImage>
#include <QString>

namespace casedesk {

// Loads the JPEG picture compiled in under `resourceName` into `image`.
// Throws image::ImageError when there is no such picture or it is not a readable JPEG.
void LoadJpegResource(QImage& image, const QString& resourceName);

}  // namespace casedesk
