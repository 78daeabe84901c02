/*
 * Stores a component's owning form, its name and its kind.
 */
#include "ui/kit/Component.h"

#include "ui/kit/Form.h"

namespace kit {

Component::Component(Form* owner, std::wstring name, Kind kind)
    : owner_(owner), name_(std::move(name)), kind_(kind) {}

} // namespace kit
