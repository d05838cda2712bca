// The layout mini-languages. One left-to-right pass with one pending token; a token is emitted
// when the next one starts.
//
//   Script:  blanks are an editor (10 px each); "#" or "□" opens a check box and closes an open
//            one; "_" is text.
//   Script2: "_" is an editor (10 px each); "□" always starts a new check box; blanks and "#"
//            are text.
// Both: "$" an editor to the script's right edge, line feed a new row, "<" and ">" save and
// restore the line start; every other character extends a text, check-box or dollar token or
// starts a text token.

#include "ebook/controler.h"

namespace casedesk::ebook {
namespace {

enum class TokenKind { None, NewLine, Text, Blanks, CheckBox, Dollar };

constexpr char16_t kBox = u'\u25A1';  // □

}  // namespace

void TEBookControler::runScript(int nWidth, const QString& aScript, ScriptDialect dialect)
{
    if (aScript.isEmpty())
        return;
    const int x0 = X;
    Push();

    TokenKind kind = TokenKind::None;
    qsizetype start = 0;  // first character of the pending token
    qsizetype i = 0;

    auto flush = [&] {
        const QStringView token = QStringView(aScript).mid(start, i - start);
        switch (kind) {
            case TokenKind::None:
                break;
            case TokenKind::NewLine:
                FeedPixels(0);
                break;
            case TokenKind::Text:
                LabelText(token.toString(), 0, taLeftJustify, tlCenter);
                break;
            case TokenKind::Blanks:
                EditText(10 * int(token.size()), 1);
                break;
            case TokenKind::CheckBox:
                CheckBox(token.mid(1).toString(), 1);
                break;
            case TokenKind::Dollar:
                EditText(x0 + nWidth - X - 4, 1);
                break;
        }
        kind = TokenKind::None;
    };
    auto begin = [&](TokenKind k) {
        flush();
        kind = k;
        start = i;
    };

    const char16_t blankChar = dialect == ScriptDialect::Hash ? u' ' : u'_';
    for (; i < aScript.size(); ++i) {
        const char16_t c = aScript[i].unicode();
        if (c == u'\n') {
            begin(TokenKind::NewLine);
        } else if (c == blankChar) {
            if (kind != TokenKind::Blanks)
                begin(TokenKind::Blanks);
        } else if (dialect == ScriptDialect::Hash && (c == u'#' || c == kBox)) {
            if (kind == TokenKind::CheckBox)
                flush();  // the closing mark ends the caption and belongs to no token
            else
                begin(TokenKind::CheckBox);
        } else if (dialect == ScriptDialect::Underscore && c == kBox) {
            begin(TokenKind::CheckBox);
        } else if (c == u'$') {
            begin(TokenKind::Dollar);
        } else if (c == u'<') {
            flush();
            Push();
        } else if (c == u'>') {
            flush();
            Pop();
        } else if (kind != TokenKind::Text && kind != TokenKind::CheckBox && kind != TokenKind::Dollar) {
            begin(TokenKind::Text);
        }
    }
    flush();
    Pop();
}

}  // namespace casedesk::ebook
