#pragma once
// The SoftHSM cards of tests/fixtures/make-tokens (citizen, company, officer, unknown, expired,
// notyet, nocard; PIN 123456), made once for the test program, each in its own SoftHSM
// configuration.

#include <QByteArray>
#include <QString>

namespace casedesk::test {

class SoftHsmTokens {
public:
    // Makes the cards on the first call. Empty when the cards were made; else why not.
    static QString Make();
    // Points SoftHSM at the card; takes effect for card objects set up afterwards (once no card
    // object of an earlier card is left).
    static void Insert(const char* card);
    static QString Folder();
    // A file of the card: "softhsm2.conf", "cert.der" (its signature certificate), "key.pem".
    static QString CardFile(const char* card, const char* file);
    static QByteArray Certificate(const char* card);

    // The demo's card reader (scripts/demo-card) in the cards' folder, with the card put into
    // it, as the demo swaps cards. Empty when the card is in; else why not.
    static QString PutInDemoReader(const char* card);
    // Points SoftHSM at the demo's reader (as Insert does at a card).
    static void InsertDemoReader();
};

}  // namespace casedesk::test
