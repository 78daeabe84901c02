// An up-down control attached to an edit box: the arrows (and the arrow keys in the edit
// box) step the position within its range, and the edit box shows the position.
#pragma once

#include <windows.h>

#include "ui/kit/Controls.h"

namespace kit {

class UpDown : public Control {
  public:
    // Sits at the right edge of `associate`, taking its width from the edit box. With
    // `wrap` the arrows go from the maximum to the minimum and back.
    UpDown(Form* owner, std::wstring name, HWND parent, Edit* associate, int min, int max,
           int position, bool wrap = false);

    Edit* Associate() const { return associate_; }
    // The position; a valid number typed into the edit box counts, anything else leaves
    // the last position.
    int Position() const;
    // Limited to the range; the edit box shows it at once.
    void SetPosition(int position);
    int Min() const;
    int Max() const;
    void SetRange(int min, int max);

  private:
    Edit* associate_;
};

} // namespace kit
