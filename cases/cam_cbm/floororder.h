#pragma once
// The order of a case's floors, kept in a sequence field (CAMFSEQ): the number a new floor gets
// and the four moves of the floors tab. An empty sequence counts as 0. Each move posts the rows
// it changes in the client dataset; nothing reaches the server until the case is saved.

#include "platform/data/clientdataset.h"

namespace casedesk::cases {

// The last floor's sequence as the dataset shows the floors now (its index and filter), plus 1;
// 1 for the first floor.
int NextFloorSequence(const data::ClientDataSet& floors, const data::Field* sequence);

// More than one floor: the moves are offered.
bool CanMoveFloor(const data::ClientDataSet& floors);

// The current floor and its neighbour above (below) swap their numbers; on the first (last) floor
// nothing changes.
void MoveFloorUp(data::ClientDataSet& floors, data::Field* sequence);
void MoveFloorDown(data::ClientDataSet& floors, data::Field* sequence);
// The current floor gets the first floor's number minus 1 (the last floor's plus 1).
void MoveFloorToTop(data::ClientDataSet& floors, data::Field* sequence);
void MoveFloorToBottom(data::ClientDataSet& floors, data::Field* sequence);

}  // namespace casedesk::cases
