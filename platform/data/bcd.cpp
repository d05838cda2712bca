#include "platform/data/bcd.h"

#include <cmath>
#include <limits>

namespace casedesk::data {
namespace {

constexpr qint64 kPow10[] = {1LL,
                             10LL,
                             100LL,
                             1000LL,
                             10000LL,
                             100000LL,
                             1000000LL,
                             10000000LL,
                             100000000LL,
                             1000000000LL,
                             10000000000LL,
                             100000000000LL,
                             1000000000000LL,
                             10000000000000LL,
                             100000000000000LL,
                             1000000000000000LL,
                             10000000000000000LL,
                             100000000000000000LL,
                             1000000000000000000LL};
constexpr qint64 kLimit = 999999999999999999LL;  // 18 nines

int digitCount(qint64 v)
{
    if (v < 0)
        v = -v;
    int n = 1;
    while (n < 19 && v >= kPow10[n])
        ++n;
    return n;
}

}  // namespace

std::optional<Bcd> Bcd::fromString(QStringView text)
{
    qsizetype i = 0;
    while (i < text.size() && text[i].isSpace())
        ++i;
    qsizetype end = text.size();
    while (end > i && text[end - 1].isSpace())
        --end;
    bool negative = false;
    if (i < end && (text[i] == u'-' || text[i] == u'+')) {
        negative = text[i] == u'-';
        ++i;
    }
    qint64 value = 0;
    int scale = 0, digits = 0;
    bool seenPoint = false, seenDigit = false;
    for (; i < end; ++i) {
        const QChar c = text[i];
        if (c == u'.') {
            if (seenPoint)
                return std::nullopt;
            seenPoint = true;
            continue;
        }
        if (c < u'0' || c > u'9')
            return std::nullopt;
        seenDigit = true;
        if (value != 0 || c != u'0')
            ++digits;
        if (digits > kMaxDigits)
            return std::nullopt;
        value = value * 10 + (c.unicode() - u'0');
        if (seenPoint)
            ++scale;
    }
    if (!seenDigit || scale > kMaxDigits)
        return std::nullopt;
    return Bcd(negative ? -value : value, scale);
}

std::optional<Bcd> Bcd::fromDouble(double value, int scale)
{
    if (!std::isfinite(value) || scale < 0 || scale > kMaxDigits)
        return std::nullopt;
    const long double scaled = std::round(static_cast<long double>(value) * kPow10[scale]);
    if (std::fabs(scaled) > static_cast<long double>(kLimit))
        return std::nullopt;
    return Bcd(static_cast<qint64>(scaled), scale);
}

int Bcd::precision() const
{
    return std::max(digitCount(m_unscaled), m_scale);
}

std::optional<Bcd> Bcd::rescaled(int scale) const
{
    if (scale < 0 || scale > kMaxDigits)
        return std::nullopt;
    if (scale == m_scale)
        return *this;
    if (scale > m_scale) {
        const qint64 f = kPow10[scale - m_scale];
        if (m_unscaled > kLimit / f || m_unscaled < -kLimit / f)
            return std::nullopt;
        return Bcd(m_unscaled * f, scale);
    }
    const qint64 f = kPow10[m_scale - scale];
    qint64 q = m_unscaled / f;
    const qint64 r = m_unscaled % f;
    if (2 * (r < 0 ? -r : r) >= f)
        q += m_unscaled < 0 ? -1 : 1;
    return Bcd(q, scale);
}

bool Bcd::fits(int precision, int scale) const
{
    const auto r = rescaled(scale);
    if (!r)
        return false;
    // The value must not lose digits when brought to the scale.
    const auto back = r->rescaled(m_scale);
    if (!back || back->m_unscaled != m_unscaled)
        return false;
    if (precision <= 0)
        return true;
    return r->m_unscaled == 0 || digitCount(r->m_unscaled) <= precision;
}

double Bcd::toDouble() const
{
    return static_cast<double>(static_cast<long double>(m_unscaled) / kPow10[m_scale]);
}

QString Bcd::toString() const
{
    const bool negative = m_unscaled < 0;
    QString digits = QString::number(negative ? -m_unscaled : m_unscaled);
    if (m_scale > 0) {
        if (digits.size() <= m_scale)
            digits.prepend(QString(m_scale - digits.size() + 1, u'0'));
        digits.insert(digits.size() - m_scale, u'.');
    }
    if (negative)
        digits.prepend(u'-');
    return digits;
}

int Bcd::compare(const Bcd& a, const Bcd& b)
{
    const int scale = std::max(a.m_scale, b.m_scale);
    const auto x = a.rescaled(scale), y = b.rescaled(scale);
    if (x && y)
        return x->m_unscaled < y->m_unscaled ? -1 : (x->m_unscaled > y->m_unscaled ? 1 : 0);
    const long double dx = a.toDouble(), dy = b.toDouble();
    return dx < dy ? -1 : (dx > dy ? 1 : 0);
}

}  // namespace casedesk::data
