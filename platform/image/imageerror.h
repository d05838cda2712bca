#pragma once
// The one failure of the picture layer: a picture that cannot be read, written or is beyond
// what the layer will decode. The text says why, in plain words.

#include <QString>

#include <stdexcept>

namespace casedesk::image {

class ImageError : public std::runtime_error {
public:
    explicit ImageError(const QString& message) : std::runtime_error(message.toStdString()) {}
    QString message() const { return QString::fromStdString(what()); }
};

}  // namespace casedesk::image
