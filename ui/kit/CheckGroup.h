// A group box with the check boxes it frames. Like every group box of the kit it frames
// sibling controls rather than children, so the group shows and hides its boxes itself.
#pragma once

#include <windows.h>

#include <vector>

#include "ui/kit/Controls.h"

namespace kit {

class CheckGroup : public GroupBox {
  public:
    using GroupBox::GroupBox;

    // A box of the group; `at` is relative to the group's top-left corner. The boxes
    // follow one another in the tab order in the order they are added.
    CheckBox* AddBox(std::wstring name, Bounds at, const std::wstring& caption);
    int BoxCount() const { return static_cast<int>(boxes_.size()); }
    CheckBox* Box(int index) const { return boxes_.at(index); }

    // The frame and every box; hidden boxes are no tab stops.
    void SetGroupVisible(bool visible);

  private:
    std::vector<CheckBox*> boxes_;
};

} // namespace kit
