// SPDX-License-Identifier: GPL-3.0-or-later
#include "accessibility.h"

#include <commctrl.h>
#include <oleacc.h>

#include "wide.h"

namespace vadozoz::ui::win32 {
namespace {

// The same id and procedure must be given to RemoveWindowSubclass as to SetWindowSubclass, or the
// subclass is not found.
constexpr UINT_PTR kSubclass = 0x4143;  // "AC"

// The caller of an IAccessible getter owns the BSTR. A null result means the allocation failed,
// and the getters turn that into E_OUTOFMEMORY.
BSTR Copy(const std::wstring& text) { return SysAllocStringLen(text.data(), static_cast<UINT>(text.size())); }

// Only a VT_I4 child id equal to CHILDID_SELF means the control itself; list items and other
// children fall through to the standard object.
bool IsSelf(const VARIANT& child) { return child.vt == VT_I4 && child.lVal == CHILDID_SELF; }

// The control's standard accessible object, with our name and description.
class Named final : public IAccessible {
public:
    // Takes over one reference to `standard`, released in the destructor, and starts at one
    // reference owned by its creator. `texts` is held by reference to the map entry, so names set
    // later are seen by objects already handed out.
    Named(IAccessible* standard, const AccessibleNames::Texts& texts) : standard_(standard), texts_(texts) {}

    // IUnknown, IDispatch and IAccessible all answer with this object, so a client asking for
    // IAccessible reaches the overridden name and description. Other interfaces come from the
    // standard object itself.
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override {
        if (!object) return E_POINTER;
        if (iid == __uuidof(IUnknown) || iid == __uuidof(IDispatch) || iid == __uuidof(IAccessible)) {
            *object = static_cast<IAccessible*>(this);
            AddRef();
            return S_OK;
        }
        // The window behind it (IOleWindow) and the like, as the control gives them.
        return standard_->QueryInterface(iid, object);
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return static_cast<ULONG>(InterlockedIncrement(&references_)); }
    // The destructor is private, so the object is only deleted here, when the last reference goes.
    ULONG STDMETHODCALLTYPE Release() override {
        const LONG left = InterlockedDecrement(&references_);
        if (left == 0) delete this;
        return static_cast<ULONG>(left);
    }

    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override { return standard_->GetTypeInfoCount(count); }
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT index, LCID locale, ITypeInfo** info) override {
        return standard_->GetTypeInfo(index, locale, info);
    }
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID iid, LPOLESTR* names, UINT count, LCID locale,
                                            DISPID* ids) override {
        return standard_->GetIDsOfNames(iid, names, count, locale, ids);
    }
    HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID iid, LCID locale, WORD flags, DISPPARAMS* parameters,
                                     VARIANT* result, EXCEPINFO* exception, UINT* error) override {
        return standard_->Invoke(id, iid, locale, flags, parameters, result, exception, error);
    }

    // Our name is given only for the control itself and only when one was set; an empty name
    // leaves Windows' own.
    HRESULT STDMETHODCALLTYPE get_accName(VARIANT child, BSTR* name) override {
        if (!name) return E_POINTER;
        if (IsSelf(child) && !texts_.name.empty()) return (*name = Copy(texts_.name)) ? S_OK : E_OUTOFMEMORY;
        return standard_->get_accName(child, name);
    }
    // Same rule as the name: only the control itself, only when not empty.
    HRESULT STDMETHODCALLTYPE get_accDescription(VARIANT child, BSTR* description) override {
        if (!description) return E_POINTER;
        if (IsSelf(child) && !texts_.description.empty()) {
            return (*description = Copy(texts_.description)) ? S_OK : E_OUTOFMEMORY;
        }
        return standard_->get_accDescription(child, description);
    }

    // Everything else is forwarded unchanged, so role, state, value, location and navigation stay
    // the control's own.
    HRESULT STDMETHODCALLTYPE get_accParent(IDispatch** parent) override { return standard_->get_accParent(parent); }
    HRESULT STDMETHODCALLTYPE get_accChildCount(long* count) override { return standard_->get_accChildCount(count); }
    HRESULT STDMETHODCALLTYPE get_accChild(VARIANT child, IDispatch** object) override {
        return standard_->get_accChild(child, object);
    }
    HRESULT STDMETHODCALLTYPE get_accValue(VARIANT child, BSTR* value) override {
        return standard_->get_accValue(child, value);
    }
    HRESULT STDMETHODCALLTYPE get_accRole(VARIANT child, VARIANT* role) override {
        return standard_->get_accRole(child, role);
    }
    HRESULT STDMETHODCALLTYPE get_accState(VARIANT child, VARIANT* state) override {
        return standard_->get_accState(child, state);
    }
    HRESULT STDMETHODCALLTYPE get_accHelp(VARIANT child, BSTR* help) override {
        return standard_->get_accHelp(child, help);
    }
    HRESULT STDMETHODCALLTYPE get_accHelpTopic(BSTR* file, VARIANT child, long* topic) override {
        return standard_->get_accHelpTopic(file, child, topic);
    }
    HRESULT STDMETHODCALLTYPE get_accKeyboardShortcut(VARIANT child, BSTR* shortcut) override {
        return standard_->get_accKeyboardShortcut(child, shortcut);
    }
    HRESULT STDMETHODCALLTYPE get_accFocus(VARIANT* child) override { return standard_->get_accFocus(child); }
    HRESULT STDMETHODCALLTYPE get_accSelection(VARIANT* children) override {
        return standard_->get_accSelection(children);
    }
    HRESULT STDMETHODCALLTYPE get_accDefaultAction(VARIANT child, BSTR* action) override {
        return standard_->get_accDefaultAction(child, action);
    }
    HRESULT STDMETHODCALLTYPE accSelect(long flags, VARIANT child) override {
        return standard_->accSelect(flags, child);
    }
    HRESULT STDMETHODCALLTYPE accLocation(long* left, long* top, long* width, long* height, VARIANT child) override {
        return standard_->accLocation(left, top, width, height, child);
    }
    HRESULT STDMETHODCALLTYPE accNavigate(long direction, VARIANT start, VARIANT* end) override {
        return standard_->accNavigate(direction, start, end);
    }
    HRESULT STDMETHODCALLTYPE accHitTest(long left, long top, VARIANT* child) override {
        return standard_->accHitTest(left, top, child);
    }
    HRESULT STDMETHODCALLTYPE accDoDefaultAction(VARIANT child) override {
        return standard_->accDoDefaultAction(child);
    }
    // Setting a name through MSAA goes to the standard object; it does not change `texts_`, so a
    // name set here still wins in get_accName.
    HRESULT STDMETHODCALLTYPE put_accName(VARIANT child, BSTR name) override {
        return standard_->put_accName(child, name);
    }
    HRESULT STDMETHODCALLTYPE put_accValue(VARIANT child, BSTR value) override {
        return standard_->put_accValue(child, value);
    }

private:
    // Gives back the reference to the standard object taken at construction.
    ~Named() { standard_->Release(); }

    IAccessible* standard_;
    const AccessibleNames::Texts& texts_;
    LONG references_ = 1;
};

// `data` is the address of the control's Texts entry, passed in Of. It stays valid while the entry
// exists, because std::map nodes do not move when others are added.
LRESULT CALLBACK Answer(HWND control, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR data) {
    // OBJID_CLIENT is a negative 32-bit value, so lParam is compared as LONG; a 64-bit LPARAM
    // would not match it otherwise.
    if (message == WM_GETOBJECT && static_cast<LONG>(lParam) == OBJID_CLIENT) {
        // A control with an accessible object of its own (Rich Edit) keeps
        // it; the others get Windows' standard one.
        IAccessible* standard = nullptr;
        // The control answers first. A positive result is an object marshalled by
        // LresultFromObject, which ObjectFromLresult turns back into an interface; zero means the
        // control has none.
        const LRESULT own = DefSubclassProc(control, message, wParam, lParam);
        const HRESULT got =
            own > 0 ? ObjectFromLresult(own, __uuidof(IAccessible), wParam, reinterpret_cast<void**>(&standard))
                    : CreateStdAccessibleObject(control, OBJID_CLIENT, __uuidof(IAccessible),
                                                reinterpret_cast<void**>(&standard));
        // If neither object is obtained, the message goes on to the control as if no subclass were
        // there.
        if (SUCCEEDED(got) && standard) {
            auto* named = new Named(standard, *reinterpret_cast<const AccessibleNames::Texts*>(data));
            // LresultFromObject takes its own reference for the client, so releasing the creator's
            // reference leaves the wrapper alive exactly as long as the client holds it.
            const LRESULT result = LresultFromObject(__uuidof(IAccessible), wParam, named);
            named->Release();
            return result;
        }
    }
    // WM_NCDESTROY is a window's last message, so the subclass is taken off before the window is
    // gone; the message itself still reaches the control.
    if (message == WM_NCDESTROY) RemoveWindowSubclass(control, Answer, kSubclass);
    return DefSubclassProc(control, message, wParam, lParam);
}

}  // namespace

// Windows still alive are unsubclassed so that Answer stops reading Texts the map is about to
// free. Destroyed ones already removed theirs at WM_NCDESTROY.
AccessibleNames::~AccessibleNames() {
    for (const auto& [control, texts] : controls_) {
        if (IsWindow(control)) RemoveWindowSubclass(control, Answer, kSubclass);
    }
}

AccessibleNames::Texts& AccessibleNames::Of(HWND control) {
    // try_emplace adds an entry only for a control not yet seen, so each control is subclassed
    // once, and repeated calls just update its texts.
    auto [entry, added] = controls_.try_emplace(control);
    if (added) SetWindowSubclass(control, Answer, kSubclass, reinterpret_cast<DWORD_PTR>(&entry->second));
    return entry->second;
}

// No event is raised here, unlike Describe; a screen reader gets the name when it next asks for
// it.
void AccessibleNames::Name(HWND control, std::string_view name) { Of(control).name = Wide(name); }

void AccessibleNames::Describe(HWND control, std::string_view description) {
    Of(control).description = Wide(description);
    // Lets a screen reader re-read the description at once, without waiting to ask again.
    NotifyWinEvent(EVENT_OBJECT_DESCRIPTIONCHANGE, control, OBJID_CLIENT, CHILDID_SELF);
}

}  // namespace vadozoz::ui::win32
