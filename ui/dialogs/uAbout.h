// The About box: the program's icon, a summary, a notice and the project's web address.
#pragma once

#include <functional>
#include <string>

#include "ui/kit/Controls.h"
#include "ui/kit/Form.h"
#include "ui/kit/Image.h"
#include "ui/kit/Link.h"

namespace stvx {

// The project's own addresses, shown in the box and opened by its links.
inline constexpr char kWebsiteUrl[] = "https://stavrix.example.org/";
inline constexpr char kEmailAddress[] = "stavrix@example.org";

class TfrmAbout : public kit::Form {
  public:
    TfrmAbout() : kit::Form(L"TfrmAbout") {}

    kit::Image* imgIcon = nullptr;
    kit::Label* lblSummary = nullptr;
    kit::Label* lblNotice = nullptr;
    kit::Label* lblWebsite = nullptr;
    kit::LinkLabel* lblUrl = nullptr;
    kit::Button* btnOk = nullptr;

    void lblUrlClick(kit::Component* sender);
    void lblEmailAddressClick(kit::Component* sender);

    // Opens a link with the shell ("open" verb); tests replace it so no browser starts.
    std::function<void(const std::string& target)> OpenLink;

  protected:
    void CreateComponents() override;
    void FormCreate() override;
};

extern TfrmAbout* frmAbout;

} // namespace stvx
