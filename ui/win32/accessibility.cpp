// SPDX-License-Identifier: GPL-3.0-or-later
#include "accessibility.h"

#include <oleacc.h>

#include "wide.h"

namespace vadozoz::ui::win32 {
namespace {

// The annotation service's class (oleacc.h declares it, and no import
// library defines it).
constexpr CLSID kAccPropServices{0xb5f8350b, 0x0548, 0x48b1, {0xa6, 0xee, 0x88, 0xbd, 0x00, 0xb4, 0xa5, 0xe7}};

void Annotate(IAccPropServices* services, HWND control, const MSAAPROPID& property, std::string_view text) {
    if (!services) return;
    const std::wstring wide = Wide(text);
    services->SetHwndPropStr(control, static_cast<DWORD>(OBJID_CLIENT), CHILDID_SELF, property, wide.c_str());
}

}  // namespace

AccessibleNames::AccessibleNames() {
    if (FAILED(CoCreateInstance(kAccPropServices, nullptr, CLSCTX_INPROC_SERVER, IID_IAccPropServices,
                                reinterpret_cast<void**>(&services_)))) {
        services_ = nullptr;
    }
}

AccessibleNames::~AccessibleNames() {
    if (services_) services_->Release();
}

void AccessibleNames::Name(HWND control, std::string_view name) { Annotate(services_, control, PROPID_ACC_NAME, name); }

void AccessibleNames::Describe(HWND control, std::string_view description) {
    Annotate(services_, control, PROPID_ACC_DESCRIPTION, description);
    NotifyWinEvent(EVENT_OBJECT_DESCRIPTIONCHANGE, control, OBJID_CLIENT, CHILDID_SELF);
}

}  // namespace vadozoz::ui::win32
