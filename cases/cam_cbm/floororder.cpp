/*
 * Reorders floors by rewriting their sequence numbers, never by moving records. The callers pass
 * the dataset and its sequence field; a step of -1 means towards the top and +1 towards the
 * bottom. The first and last records are taken as the ends of the order, so the dataset must be
 * sorted by that field.
 */
#include "cases/cam_cbm/floororder.h"

#include "cases/cam_cbm/caserules.h"

namespace casedesk::cases {
namespace {

int SequenceOf(const QVariant& value)
{
    return static_cast<int>(WholeNumber(value));
}

void Write(data::ClientDataSet& floors, data::Field* sequence, const QVariant& value)
{
    floors.Edit();
    sequence->setValue(value);
    floors.Post();
}

// Swaps the current floor's number with its neighbour's (step -1: above, +1: below).
void Swap(data::ClientDataSet& floors, data::Field* sequence, int step)
{
    floors.CheckBrowseMode();
    if (floors.IsEmpty())
        return;
    const data::Bookmark here = floors.GetBookmark();
    const QVariant mine = sequence->Value();
    step < 0 ? floors.Prior() : floors.Next();
    if (floors.GetBookmark() == here)
        return;  // the first (last) floor is its own neighbour
    // Read before the first write replaces it. With 3 here and 2 above, the neighbour becomes 3,
    // then the bookmark leads back and this floor becomes 2.
    const QVariant theirs = sequence->Value();
    Write(floors, sequence, mine);
    floors.GotoBookmark(here);
    Write(floors, sequence, theirs);
}

// Gives the current floor the number of the first (last) floor plus step.
void MoveToEnd(data::ClientDataSet& floors, data::Field* sequence, int step)
{
    floors.CheckBrowseMode();
    if (floors.IsEmpty())
        return;
    // Other floors keep their numbers: with 1 to 4, moving to the top gives 0 and to the bottom
    // gives 5.
    const int end = SequenceOf(floors.ValueAt(step < 0 ? 0 : floors.RecordCount() - 1, sequence));
    Write(floors, sequence, end + step);
}

}  // namespace

int NextFloorSequence(const data::ClientDataSet& floors, const data::Field* sequence)
{
    const int count = floors.RecordCount();
    // Gaps are not filled: three floors ending in 7 give 8, and an empty list gives 1.
    return (count == 0 ? 0 : SequenceOf(floors.ValueAt(count - 1, sequence))) + 1;
}

bool CanMoveFloor(const data::ClientDataSet& floors)
{
    return floors.RecordCount() > 1;
}

void MoveFloorUp(data::ClientDataSet& floors, data::Field* sequence)
{
    Swap(floors, sequence, -1);
}

void MoveFloorDown(data::ClientDataSet& floors, data::Field* sequence)
{
    Swap(floors, sequence, +1);
}

void MoveFloorToTop(data::ClientDataSet& floors, data::Field* sequence)
{
    MoveToEnd(floors, sequence, -1);
}

void MoveFloorToBottom(data::ClientDataSet& floors, data::Field* sequence)
{
    MoveToEnd(floors, sequence, +1);
}

}  // namespace casedesk::cases
