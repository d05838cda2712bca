#pragma once
// The control functions of the fake PKCS#11 module (fakemodule.cpp), which tests use to set up
// readers and cards and to do to them what a real card does: count down and lock the PIN, be
// pulled out in the middle of a session, fail a call.

#include <p11-kit/pkcs11.h>

extern "C" {
// Forgets every reader, card, session and counter.
void fake_p11_reset(void);
// A reader; present: a card is in it; initialized: the card is set up (a blank card is not).
void fake_p11_add_slot(CK_SLOT_ID slot, int present, int initialized);
// The card's user PIN, its tries and the lengths it reports (default "123456", 3 of 3, 4 to 8).
// The fake itself takes a PIN of any length.
void fake_p11_set_pin(CK_SLOT_ID slot, const char* pin, int maxTries, int triesLeft, CK_ULONG minLength,
                      CK_ULONG maxLength);
void fake_p11_add_certificate(CK_SLOT_ID slot, const unsigned char* der, CK_ULONG length,
                              const unsigned char* id, CK_ULONG idLength);
// A private RSA key from its PKCS#8 DER form; 0 when the bytes are not a key.
int fake_p11_add_private_key(CK_SLOT_ID slot, const unsigned char* der, CK_ULONG length,
                             const unsigned char* id, CK_ULONG idLength);
// The mechanisms the card offers (default CKM_RSA_PKCS and CKM_SHA1_RSA_PKCS).
void fake_p11_set_mechanisms(CK_SLOT_ID slot, const CK_MECHANISM_TYPE* mechanisms, CK_ULONG count);
// Pulls the card out (its sessions fail with CKR_DEVICE_REMOVED from then on) or puts it back.
void fake_p11_set_present(CK_SLOT_ID slot, int present);
// Pulls the card out of the slot when the named function is next called.
void fake_p11_remove_on(const char* function, CK_SLOT_ID slot);
// The named function answers rv on its next call.
void fake_p11_fail(const char* function, CK_RV rv);

int fake_p11_open_sessions(void);
// Sessions opened since the reset (every look at a card opens one).
int fake_p11_session_opens(void);
int fake_p11_initialize_calls(void);
int fake_p11_finalize_calls(void);
int fake_p11_is_initialized(void);
int fake_p11_login_attempts(CK_SLOT_ID slot);
int fake_p11_logged_in(CK_SLOT_ID slot);
int fake_p11_sign_calls(void);
}
