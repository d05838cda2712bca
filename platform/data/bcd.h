#pragma once
// An exact decimal number as BCD fields hold it: an integer of at most 18 digits and a scale
// (digits after the point). Values travel and compare exactly; AsFloat is only a view.

#include <QMetaType>
#include <QString>

#include <optional>

namespace casedesk::data {

class Bcd {
public:
    static constexpr int kMaxDigits = 18;

    Bcd() = default;
    Bcd(qint64 unscaled, int scale) : m_unscaled(unscaled), m_scale(scale) {}

    // "-12.30", "5", ".5", "+7.0"; no exponent, no group separators. Empty when not a number
    // or when it has more than 18 significant digits.
    static std::optional<Bcd> fromString(QStringView text);
    // The nearest value with `scale` decimals; empty when it does not fit 18 digits.
    static std::optional<Bcd> fromDouble(double value, int scale);

    qint64 unscaled() const { return m_unscaled; }
    int scale() const { return m_scale; }
    // Significant digits of the value, and at least the scale.
    int precision() const;

    // The same value with another scale (rounded half away from zero when scale shrinks);
    // empty on overflow.
    std::optional<Bcd> rescaled(int scale) const;
    // True when the value fits precision digits with the given scale.
    bool fits(int precision, int scale) const;

    double toDouble() const;
    // Plain text with exactly scale() decimals ("-12.30").
    QString toString() const;

    friend bool operator==(const Bcd& a, const Bcd& b) { return compare(a, b) == 0; }
    friend bool operator!=(const Bcd& a, const Bcd& b) { return compare(a, b) != 0; }
    friend bool operator<(const Bcd& a, const Bcd& b) { return compare(a, b) < 0; }
    static int compare(const Bcd& a, const Bcd& b);

private:
    qint64 m_unscaled = 0;
    int m_scale = 0;
};

}  // namespace casedesk::data

Q_DECLARE_METATYPE(casedesk::data::Bcd)
