// The referee slips' barcode: Code 39 Extended (full ASCII), bar width factor 3, 60 pixels high,
// 600 dots per inch, aligned left, no human-readable text, no check digit.
#pragma once

#include <QImage>
#include <QString>

namespace shell {

class Barcode39 {
public:
    // An image of the code, or a null image when the text cannot be encoded.
    QImage render(const QString& text) const;
    QString lastError() const { return m_error; }

private:
    mutable QString m_error;
};

}  // namespace shell
