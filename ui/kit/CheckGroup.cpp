/*
 * Places check boxes, as siblings on the group's parent, at positions relative to the group box,
 * and keeps them so that visibility changes reach the frame and every box.
 */
#include "ui/kit/CheckGroup.h"

#include "ui/kit/Form.h"

namespace kit {

CheckBox* CheckGroup::AddBox(std::wstring name, Bounds at, const std::wstring& caption) {
    const Bounds group = GetBounds();
    CheckBox* box =
        Owner()->Add<CheckBox>(std::move(name), ParentHandle(),
                               Bounds{group.x + at.x, group.y + at.y, at.w, at.h}, caption);
    box->SetVisible(Visible());
    boxes_.push_back(box);
    return box;
}

void CheckGroup::SetGroupVisible(bool visible) {
    SetVisible(visible);
    for (CheckBox* box : boxes_)
        box->SetVisible(visible);
}

} // namespace kit
