#pragma once

namespace Tamblewick {

// Something a vision cone can show and hide again.
class IHideable {
public:
    virtual ~IHideable() = default;
    virtual void OnFOVEnter() = 0;
    virtual void OnFOVLeave() = 0;
};

}  // namespace Tamblewick
