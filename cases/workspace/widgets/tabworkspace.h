#pragma once
// The tab workspace of the case list windows: the list on the first tab of a page control and
// every opened case (or attachment picture) on a further tab, found again by its key.
//
//   TxxTabSheet* sheet = OpenFramePage(pc, caption, caseKey,
//                                      [](QWidget* owner) { return new TCAMFrame(owner); });
//   // in the frame's construction: GetPageID(owner) is its case key

#include "framework/gui/pagecontrol.h"

#include <functional>

namespace casedesk {

// A tab that carries the key of what it shows: a case key, or an attachment key.
class TxxTabSheet : public TevTabSheet {
    Q_OBJECT
public:
    // Appends the tab to aPC with the caption and the key.
    TxxTabSheet(TevPageControl* aPC, const QString& aID, const QString& aCaption);
    QString ID;
};

// Makes the frame that fills a new tab, owned by it.
using FrameFactory = std::function<QWidget*(QWidget* owner)>;

// The tab showing aID: the first page whose key equals it, made active (the caption and the
// frame passed are not used then); else a new TxxTabSheet with a frame of aFrame filling it
// (none when aFrame is empty), made active; the frame's grids show five rows at the least.
// When making the frame throws, the new tab is freed, the active page stays and the failure
// passes on.
TevTabSheet* OpenFramePage(TevPageControl* aPC, const QString& aCaption, const QString& aID,
                           const FrameFactory& aFrame);

// Makes page aIndex of aPC active. The user works on in it: unless the focus is in another window
// (a dialog), it goes to the field the page last had, else to its first: not to a row of tabs or
// whatever else the button that opened the page passed it on to while it ran.
void ShowFramePage(TevPageControl* aPC, int aIndex);

// Frees the tab showing aID, when one does, without a question: what it shows is gone (a case
// deleted from the list).
void CloseFramePage(TevPageControl* aPC, const QString& aID);

// The step a case tab takes before it closes, by its close button or with its window: when
// pending() tells of changes not yet uploaded, the tab is brought to the front (so the user sees
// the case asked about), "資料未上傳, 是否上傳" is asked and, confirmed, upload() runs. True when the tab may
// close: nothing was pending, the user declined, or the upload left nothing pending. False when the server
// refused what was uploaded (its reasons shown by the reconcile form): what was typed stays in the tab. A
// failed call passes on.
bool OfferUploadBeforeClosing(QWidget* aSheet, const std::function<bool()>& pending,
                              const std::function<void()>& upload);

// Before a case list window closes: every case tab after the list tab (index 0) takes its step
// before closing (offer, given the tab's index), in the tabs' order. False at the first tab that
// must stay open.
bool OfferUploadOfEveryCaseTab(TevPageControl* aPC, const std::function<bool(int index)>& offer);

// The key of a TxxTabSheet; empty for any other page (the list tab).
QString GetPageID(const QWidget* aSheet);
// The close buttons show while a page after aIndex is active, and hide otherwise.
void UpdatePageCloseButton(TevPageControl* aPC, int aIndex);

}  // namespace casedesk
