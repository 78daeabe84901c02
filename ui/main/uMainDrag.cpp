// Reordering the servers by dragging a row of the server list onto another row. The
// rows, ServerList and the list file share one order, so a move changes all three.
#include "ui/main/uMain.h"

#include "core/uTypes.h"

namespace stvx {
namespace {

// How far the pointer must move with the button held before a press becomes a drag, so
// that clicks and double clicks keep working.
constexpr int kDragThreshold = 5;

} // namespace

void TfrmStavrix::LVMouseDown(kit::Component*, kit::ListView::MouseButton button, int, int) {
    if (button == kit::ListView::MouseButton::Left) lvServerList->BeginDrag(false, kDragThreshold);
}

void TfrmStavrix::LVDragOver(kit::Component*, kit::Component* source, int x, int y, bool& accept) {
    const int row = lvServerList->RowAt(x, y);
    accept = source == lvServerList && row >= 0 && row != lvServerList->ItemIndex();
}

// The moving server is the current row (the lowest selected), wherever the drag began.
void TfrmStavrix::LVDragDrop(kit::Component*, kit::Component*, int x, int y) {
    const int target = lvServerList->RowAt(x, y);
    const int current = lvServerList->ItemIndex();
    if (target < 0 || current < 0 || target == current || !ServerList) return;
    lvServerList->MoveRow(current, target);
    ServerList->Insert(target, ServerList->Extract(current));
    SortServerIndex(*ServerList);
    SaveServerList();
}

} // namespace stvx
