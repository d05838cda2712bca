#include "localserver/providers/conditionparser.h"

#include <QStringList>

#include <utility>

namespace casedesk::localserver {
namespace {

QString Refused(const QString& why)
{
    return QStringLiteral("查詢條件無法接受: %1").arg(why);
}

enum class Tok { End, Name, Number, String, LParen, RParen, Comma, Dot, Op };

struct Token {
    Tok kind = Tok::End;
    QString text;  // name (as written), number text, string value, operator
    int pos = 0;   // 1-based position in the text
};

class Lexer {
public:
    explicit Lexer(const QString& text) : m_text(text) {}

    QList<Token> tokens()
    {
        QList<Token> out;
        for (;;) {
            Token t = next();
            out.append(t);
            if (t.kind == Tok::End)
                return out;
        }
    }

private:
    [[noreturn]] void fail(const QString& why, int pos) const
    {
        throw ConditionError(Refused(QStringLiteral("%1 (第 %2 個字)").arg(why).arg(pos)));
    }

    Token next()
    {
        while (m_i < m_text.size() && m_text[m_i].isSpace())
            ++m_i;
        Token t;
        t.pos = static_cast<int>(m_i) + 1;
        if (m_i >= m_text.size())
            return t;
        const QChar c = m_text[m_i];
        const QChar n = m_i + 1 < m_text.size() ? m_text[m_i + 1] : QChar();
        if (c == u';')
            fail(QStringLiteral("不可含有分號 \";\""), t.pos);
        if ((c == u'-' && n == u'-') || (c == u'/' && n == u'*') || c == u'#')
            fail(QStringLiteral("不可含有註解"), t.pos);
        if (c == u'\'') {
            t.kind = Tok::String;
            ++m_i;
            for (;;) {
                if (m_i >= m_text.size())
                    fail(QStringLiteral("字串沒有結束"), t.pos);
                const QChar s = m_text[m_i++];
                if (s == u'\'') {
                    if (m_i < m_text.size() && m_text[m_i] == u'\'') {
                        t.text += u'\'';
                        ++m_i;
                        continue;
                    }
                    break;
                }
                t.text += s;
            }
            return t;
        }
        if (c.isDigit() || (c == u'-' && n.isDigit()) || (c == u'.' && n.isDigit())) {
            t.kind = Tok::Number;
            if (c == u'-')
                t.text += m_text[m_i++];
            bool point = false;
            while (m_i < m_text.size() && (m_text[m_i].isDigit() || (m_text[m_i] == u'.' && !point))) {
                point = point || m_text[m_i] == u'.';
                t.text += m_text[m_i++];
            }
            if (m_i < m_text.size() && (m_text[m_i].isLetter() || m_text[m_i] == u'_'))
                fail(QStringLiteral("數字 \"%1\" 後面不可接著文字").arg(t.text), t.pos);
            return t;
        }
        if (c.isLetter() || c == u'_') {
            t.kind = Tok::Name;
            while (m_i < m_text.size() && (m_text[m_i].isLetterOrNumber() || m_text[m_i] == u'_'))
                t.text += m_text[m_i++];
            return t;
        }
        ++m_i;
        switch (c.unicode()) {
            case u'(':
                t.kind = Tok::LParen;
                return t;
            case u')':
                t.kind = Tok::RParen;
                return t;
            case u',':
                t.kind = Tok::Comma;
                return t;
            case u'.':
                t.kind = Tok::Dot;
                return t;
            case u'=':
                t.kind = Tok::Op;
                t.text = QStringLiteral("=");
                return t;
            case u'<':
                t.kind = Tok::Op;
                if (m_i < m_text.size() && (m_text[m_i] == u'>' || m_text[m_i] == u'=')) {
                    t.text = QStringLiteral("<") + m_text[m_i++];
                    return t;
                }
                t.text = QStringLiteral("<");
                return t;
            case u'>':
                t.kind = Tok::Op;
                if (m_i < m_text.size() && m_text[m_i] == u'=') {
                    ++m_i;
                    t.text = QStringLiteral(">=");
                    return t;
                }
                t.text = QStringLiteral(">");
                return t;
            default:
                break;
        }
        fail(QStringLiteral("不可使用的符號 \"%1\"").arg(c), t.pos);
    }

    const QString& m_text;
    qsizetype m_i = 0;
};

const QStringList& Keywords()
{
    static const QStringList words{QStringLiteral("AND"),  QStringLiteral("OR"), QStringLiteral("NOT"),
                                   QStringLiteral("LIKE"), QStringLiteral("IN"), QStringLiteral("IS"),
                                   QStringLiteral("NULL")};
    return words;
}

class Parser {
public:
    Parser(QList<Token> tokens, const QHash<QString, QString>& columns, const QString& alias)
        : m_t(std::move(tokens)), m_columns(columns), m_alias(alias)
    {
    }

    SqlFragment run()
    {
        SqlFragment out;
        out.sql = orExpr(&out.values, 0);
        if (peek().kind != Tok::End)
            fail(QStringLiteral("在 \"%1\" 之前應該是 AND 或 OR").arg(describe(peek())), peek().pos);
        return out;
    }

private:
    [[noreturn]] void fail(const QString& why, int pos) const
    {
        throw ConditionError(Refused(QStringLiteral("%1 (第 %2 個字)").arg(why).arg(pos)));
    }

    const Token& peek(int ahead = 0) const
    {
        const qsizetype i = std::min<qsizetype>(m_p + ahead, m_t.size() - 1);
        return m_t[i];
    }
    Token take() { return m_t[m_p < m_t.size() - 1 ? m_p++ : m_p]; }

    bool isWord(const Token& t, const char* word) const
    {
        return t.kind == Tok::Name && t.text.compare(QLatin1String(word), Qt::CaseInsensitive) == 0;
    }
    bool acceptWord(const char* word)
    {
        if (!isWord(peek(), word))
            return false;
        take();
        return true;
    }

    static QString describe(const Token& t)
    {
        switch (t.kind) {
            case Tok::End:
                return QStringLiteral("結尾");
            case Tok::String:
                return u'\'' + t.text + u'\'';
            case Tok::LParen:
                return QStringLiteral("(");
            case Tok::RParen:
                return QStringLiteral(")");
            case Tok::Comma:
                return QStringLiteral(",");
            case Tok::Dot:
                return QStringLiteral(".");
            default:
                return t.text;
        }
    }

    QString orExpr(QVariantList* values, int depth)
    {
        if (depth > ConditionParser::kMaxDepth)
            fail(QStringLiteral("括號或 NOT 的層數太多"), peek().pos);
        QString sql = andExpr(values, depth);
        while (acceptWord("OR"))
            sql += QStringLiteral(" OR ") + andExpr(values, depth);
        return sql;
    }

    QString andExpr(QVariantList* values, int depth)
    {
        QString sql = unary(values, depth);
        while (acceptWord("AND"))
            sql += QStringLiteral(" AND ") + unary(values, depth);
        return sql;
    }

    QString unary(QVariantList* values, int depth)
    {
        if (acceptWord("NOT"))
            return QStringLiteral("NOT ") + unaryNested(values, depth + 1);
        if (peek().kind == Tok::LParen) {
            const Token open = take();
            if (isWord(peek(), "SELECT"))
                fail(QStringLiteral("不可含有子查詢"), peek().pos);
            const QString inner = orExpr(values, depth + 1);
            if (peek().kind != Tok::RParen)
                fail(QStringLiteral("第 %1 個字的左括號沒有對應的右括號").arg(open.pos), peek().pos);
            take();
            return u'(' + inner + u')';
        }
        return predicate(values);
    }

    QString unaryNested(QVariantList* values, int depth)
    {
        if (depth > ConditionParser::kMaxDepth)
            fail(QStringLiteral("括號或 NOT 的層數太多"), peek().pos);
        return unary(values, depth);
    }

    // A column (with its optional alias) or nothing; the expression it stands for.
    bool column(QString* expression)
    {
        const Token& first = peek();
        if (first.kind != Tok::Name)
            return false;
        if (Keywords().contains(first.text.toUpper()))
            return false;
        if (isWord(first, "SELECT") || isWord(first, "EXISTS") || isWord(first, "UNION"))
            fail(QStringLiteral("不可含有子查詢"), first.pos);
        Token name = take();
        if (peek().kind == Tok::Dot) {
            take();
            if (name.text.compare(m_alias, Qt::CaseInsensitive) != 0)
                fail(QStringLiteral("別名 \"%1\" 不可使用 (只可用 %2)").arg(name.text, m_alias), name.pos);
            if (peek().kind != Tok::Name)
                fail(QStringLiteral("\"%1.\" 之後應該是欄位名稱").arg(name.text), peek().pos);
            name = take();
        }
        if (peek().kind == Tok::LParen)
            fail(QStringLiteral("不可呼叫函式 \"%1\"").arg(name.text), name.pos);
        const auto it = m_columns.constFind(name.text.toUpper());
        if (it == m_columns.constEnd())
            fail(QStringLiteral("欄位 \"%1\" 不在可查詢的欄位中").arg(name.text), name.pos);
        *expression = it.value();
        return true;
    }

    bool literal(QVariantList* values)
    {
        const Token& t = peek();
        if (t.kind == Tok::String) {
            values->append(take().text);
            return true;
        }
        if (t.kind == Tok::Number) {
            const Token n = take();
            bool ok = false;
            if (n.text.contains(u'.')) {
                const double d = n.text.toDouble(&ok);
                if (ok)
                    values->append(d);
            } else {
                const qlonglong v = n.text.toLongLong(&ok);
                if (ok)
                    values->append(v);
            }
            if (!ok)
                fail(QStringLiteral("數字 \"%1\" 無法使用").arg(n.text), n.pos);
            return true;
        }
        return false;
    }

    QString operand(QVariantList* values)
    {
        QString expression;
        if (column(&expression))
            return expression;
        if (literal(values))
            return QStringLiteral("?");
        const Token& t = peek();
        if (t.kind == Tok::Name)
            fail(QStringLiteral("不可在這裡使用 \"%1\"").arg(t.text), t.pos);
        fail(QStringLiteral("在 \"%1\" 應該是欄位或常數").arg(describe(t)), t.pos);
    }

    QString predicate(QVariantList* values)
    {
        const Token start = peek();
        QString left;
        const bool isColumn = column(&left);
        if (!isColumn) {
            if (!literal(values)) {
                if (start.kind == Tok::Name)
                    fail(QStringLiteral("不可在這裡使用 \"%1\"").arg(start.text), start.pos);
                fail(QStringLiteral("在 \"%1\" 應該是條件").arg(describe(start)), start.pos);
            }
            left = QStringLiteral("?");
        }
        const Token& t = peek();
        if (t.kind == Tok::Op) {
            const QString op = take().text;
            const QString right = operand(values);
            return left + u' ' + op + u' ' + right;
        }
        if (!isColumn)
            fail(QStringLiteral("常數之後應該是比較符號"), t.pos);
        const bool negated = acceptWord("NOT");
        if (acceptWord("LIKE")) {
            const Token pattern = peek();
            if (pattern.kind != Tok::String)
                fail(QStringLiteral("LIKE 之後應該是字串"), pattern.pos);
            take();
            values->append(TranslateLikePattern(pattern.text));
            return left + (negated ? QStringLiteral(" NOT LIKE ? ESCAPE '\\'")
                                   : QStringLiteral(" LIKE ? ESCAPE '\\'"));
        }
        if (acceptWord("IN")) {
            if (peek().kind != Tok::LParen)
                fail(QStringLiteral("IN 之後應該是左括號"), peek().pos);
            take();
            if (isWord(peek(), "SELECT"))
                fail(QStringLiteral("不可含有子查詢"), peek().pos);
            QStringList marks;
            for (;;) {
                if (!literal(values)) {
                    if (peek().kind == Tok::Name && peek(1).kind == Tok::LParen)
                        fail(QStringLiteral("不可呼叫函式 \"%1\"").arg(peek().text), peek().pos);
                    fail(QStringLiteral("IN 的清單只可含有常數"), peek().pos);
                }
                marks << QStringLiteral("?");
                if (marks.size() > ConditionParser::kMaxListItems)
                    fail(QStringLiteral("IN 的清單太長"), peek().pos);
                if (peek().kind == Tok::Comma) {
                    take();
                    continue;
                }
                break;
            }
            if (peek().kind != Tok::RParen)
                fail(QStringLiteral("IN 的清單應該以右括號結束"), peek().pos);
            take();
            return left + (negated ? QStringLiteral(" NOT IN (") : QStringLiteral(" IN (")) +
                   marks.join(u',') + u')';
        }
        if (negated)
            fail(QStringLiteral("NOT 之後應該是 LIKE 或 IN"), peek().pos);
        if (acceptWord("IS")) {
            const bool isNot = acceptWord("NOT");
            if (!acceptWord("NULL"))
                fail(QStringLiteral("IS 之後應該是 NULL 或 NOT NULL"), peek().pos);
            return left + (isNot ? QStringLiteral(" IS NOT NULL") : QStringLiteral(" IS NULL"));
        }
        fail(QStringLiteral("在 \"%1\" 應該是比較符號、LIKE、IN 或 IS").arg(describe(t)), t.pos);
    }

    QList<Token> m_t;
    qsizetype m_p = 0;
    const QHash<QString, QString>& m_columns;
    const QString& m_alias;
};

}  // namespace

ConditionError::ConditionError(const QString& message)
    : std::runtime_error(message.toStdString()), m_message(message)
{
}

SqlFragment SqlFragment::allOf(const QList<SqlFragment>& parts)
{
    SqlFragment out;
    QStringList texts;
    for (const SqlFragment& p : parts) {
        if (p.isEmpty())
            continue;
        texts << u'(' + p.sql + u')';
        out.values += p.values;
    }
    out.sql = texts.join(QStringLiteral(" AND "));
    return out;
}

QString TranslateLikePattern(const QString& pattern)
{
    QString out;
    out.reserve(pattern.size() + 4);
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        const QChar c = pattern[i];
        if (c == u'[') {
            if (i + 2 < pattern.size() && pattern[i + 2] == u']') {
                const QChar inner = pattern[i + 1];
                if (inner == u'_' || inner == u'%') {
                    out += u'\\';
                    out += inner;
                    i += 2;
                    continue;
                }
                if (inner == u'[' || inner == u']') {
                    out += inner;
                    i += 2;
                    continue;
                }
            }
            throw ConditionError(
                Refused(QStringLiteral("LIKE 的樣式只接受 [_]、[%]、[[] 與 []] 這幾種中括號寫法")));
        }
        if (c == u'\\')
            out += u'\\';
        out += c;
    }
    return out;
}

ConditionParser::ConditionParser(QHash<QString, QString> columns, QString alias)
    : m_columns(std::move(columns)), m_alias(std::move(alias))
{
}

SqlFragment ConditionParser::parse(const QString& text) const
{
    if (text.size() > kMaxLength)
        throw ConditionError(Refused(QStringLiteral("條件太長 (最多 %1 個字)").arg(kMaxLength)));
    if (text.trimmed().isEmpty())
        throw ConditionError(Refused(QStringLiteral("條件是空白的")));
    Lexer lexer(text);
    Parser parser(lexer.tokens(), m_columns, m_alias);
    return parser.run();
}

}  // namespace casedesk::localserver
