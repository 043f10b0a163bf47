/*
 * Wraps a control's standard accessible object so that screen readers get the program's own texts.
 * Most calls pass straight to the wrapped object; questions for a name or value are first checked
 * for the control itself or, for names, a row of its list box, and answered from the stored name
 * or a callback. Calls by member id through Invoke are dispatched back onto this object, so they
 * take the same path. The object counts its own references and holds one on the wrapped object for
 * as long as it lives.
 */
#include "ui/win32/named_accessible.h"

#include <utility>

namespace tallyfix {
namespace {

// The type is tested first because lVal has a meaning only under VT_I4.
bool IsSelf(const VARIANT& child) { return child.vt == VT_I4 && child.lVal == CHILDID_SELF; }

// COM identity is this object's alone: it answers for IUnknown, IDispatch,
// IAccessible and IOleWindow and hands out no interface of the wrapped one,
// whose IUnknown would lead back to the unnamed object.
class NamedAccessible final : public IAccessible, public IOleWindow {
 public:
  NamedAccessible(IAccessible* standard, HWND control, std::wstring name, RowName row_name,
                  CurrentValue value)
      : standard_(standard),
        control_(control),
        name_(std::move(name)),
        row_name_(std::move(row_name)),
        value_(std::move(value)) {
    // Given back in the destructor; the caller's own reference is left as it was.
    standard_->AddRef();
  }
  NamedAccessible(const NamedAccessible&) = delete;
  NamedAccessible& operator=(const NamedAccessible&) = delete;

  // IUnknown.
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID id, void** object) override {
    if (object == nullptr) return E_POINTER;
    // The casts matter: each base has its own vtable pointer, so the address for IOleWindow
    // differs from the one for IAccessible. The first three ids share one pointer, which keeps the
    // IUnknown address the same for every query, as COM's identity rule demands.
    if (id == IID_IUnknown || id == IID_IDispatch || id == IID_IAccessible) {
      *object = static_cast<IAccessible*>(this);
    } else if (id == IID_IOleWindow) {
      *object = static_cast<IOleWindow*>(this);
    } else {
      *object = nullptr;
      // A refused query leaves the caller a null pointer and the count untouched.
      return E_NOINTERFACE;
    }
    // The pointer handed out carries a reference, which the receiver releases.
    AddRef();
    return S_OK;
  }
  ULONG STDMETHODCALLTYPE AddRef() override {
    return static_cast<ULONG>(InterlockedIncrement(&references_));
  }
  ULONG STDMETHODCALLTYPE Release() override {
    // The count is kept in a local because the member is gone after the delete, and because
    // another thread may change it in between.
    const LONG left = InterlockedDecrement(&references_);
    if (left == 0) delete this;
    return static_cast<ULONG>(left);
  }

  // IDispatch: the type information is IAccessible's; a call through it
  // reaches this object's methods, so it gets the name too.
  HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override {
    return standard_->GetTypeInfoCount(count);
  }
  HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT index, LCID locale, ITypeInfo** info) override {
    return standard_->GetTypeInfo(index, locale, info);
  }
  HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID id, LPOLESTR* names, UINT count, LCID locale,
                                          DISPID* ids) override {
    return standard_->GetIDsOfNames(id, names, count, locale, ids);
  }
  HRESULT STDMETHODCALLTYPE Invoke(DISPID member, REFIID id, LCID locale, WORD flags,
                                   DISPPARAMS* parameters, VARIANT* result, EXCEPINFO* exception,
                                   UINT* wrong_argument) override {
    // IDispatch reserves this argument, which must be IID_NULL.
    if (id != IID_NULL) return DISP_E_UNKNOWNINTERFACE;
    ITypeInfo* info = nullptr;
    // DispInvoke uses the type information to turn a member id and packed arguments into a call on
    // the object it is given, here this one. Forwarding to the wrapped object's Invoke would
    // instead answer with that object's own name.
    const HRESULT found = standard_->GetTypeInfo(0, locale, &info);
    if (FAILED(found)) return found;
    const HRESULT invoked = DispInvoke(static_cast<IAccessible*>(this), info, member, flags,
                                       parameters, result, exception, wrong_argument);
    // GetTypeInfo handed over a reference, which is released whether or not the call succeeded.
    info->Release();
    return invoked;
  }

  // IAccessible.
  HRESULT STDMETHODCALLTYPE get_accParent(IDispatch** parent) override {
    return standard_->get_accParent(parent);
  }
  HRESULT STDMETHODCALLTYPE get_accChildCount(LONG* count) override {
    return standard_->get_accChildCount(count);
  }
  HRESULT STDMETHODCALLTYPE get_accChild(VARIANT child, IDispatch** object) override {
    return standard_->get_accChild(child, object);
  }
  HRESULT STDMETHODCALLTYPE get_accName(VARIANT child, BSTR* name) override {
    if (IsSelf(child)) return Answer(name_, name);
    // Accessible rows count from 1 and the callback's from 0, so child 3 asks for row_name_(2).
    if (IsRow(child)) return Answer(row_name_(child.lVal - 1), name);
    return standard_->get_accName(child, name);
  }
  HRESULT STDMETHODCALLTYPE get_accValue(VARIANT child, BSTR* value) override {
    // The callback runs at each question, so the answer follows the control's present state.
    // Without a callback, or for a row, the standard object answers.
    if (IsSelf(child) && value_) return Answer(value_(), value);
    return standard_->get_accValue(child, value);
  }
  HRESULT STDMETHODCALLTYPE get_accDescription(VARIANT child, BSTR* description) override {
    return standard_->get_accDescription(child, description);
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
  HRESULT STDMETHODCALLTYPE get_accHelpTopic(BSTR* help_file, VARIANT child, LONG* topic) override {
    return standard_->get_accHelpTopic(help_file, child, topic);
  }
  HRESULT STDMETHODCALLTYPE get_accKeyboardShortcut(VARIANT child, BSTR* shortcut) override {
    return standard_->get_accKeyboardShortcut(child, shortcut);
  }
  HRESULT STDMETHODCALLTYPE get_accFocus(VARIANT* child) override {
    return standard_->get_accFocus(child);
  }
  HRESULT STDMETHODCALLTYPE get_accSelection(VARIANT* children) override {
    return standard_->get_accSelection(children);
  }
  HRESULT STDMETHODCALLTYPE get_accDefaultAction(VARIANT child, BSTR* action) override {
    return standard_->get_accDefaultAction(child, action);
  }
  HRESULT STDMETHODCALLTYPE accSelect(LONG how, VARIANT child) override {
    return standard_->accSelect(how, child);
  }
  HRESULT STDMETHODCALLTYPE accLocation(LONG* left, LONG* top, LONG* width, LONG* height,
                                        VARIANT child) override {
    return standard_->accLocation(left, top, width, height, child);
  }
  HRESULT STDMETHODCALLTYPE accNavigate(LONG direction, VARIANT start, VARIANT* end) override {
    return standard_->accNavigate(direction, start, end);
  }
  HRESULT STDMETHODCALLTYPE accHitTest(LONG left, LONG top, VARIANT* child) override {
    return standard_->accHitTest(left, top, child);
  }
  HRESULT STDMETHODCALLTYPE accDoDefaultAction(VARIANT child) override {
    return standard_->accDoDefaultAction(child);
  }
  HRESULT STDMETHODCALLTYPE put_accName(VARIANT child, BSTR name) override {
    return standard_->put_accName(child, name);
  }
  HRESULT STDMETHODCALLTYPE put_accValue(VARIANT child, BSTR value) override {
    return standard_->put_accValue(child, value);
  }

  // IOleWindow: the control, as the wrapped object would tell.
  HRESULT STDMETHODCALLTYPE GetWindow(HWND* window) override {
    if (window == nullptr) return E_POINTER;
    *window = control_;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE ContextSensitiveHelp(BOOL) override { return E_NOTIMPL; }

 private:
  // Private, so the object can't be deleted from outside or live on the stack; it ends through
  // Release.
  ~NamedAccessible() { standard_->Release(); }

  // Items are counted from 1.
  bool IsRow(const VARIANT& child) const {
    // The list box is asked for its count each time, since rows may come and go. With 5 rows,
    // children 1 to 5 pass, while 0, the control itself, and 6 do not. row_name_ is tested first,
    // so a control without row names is not sent a list box message.
    return row_name_ && child.vt == VT_I4 && child.lVal >= 1 &&
           child.lVal <= SendMessageW(control_, LB_GETCOUNT, 0, 0);
  }

  // The string belongs to the caller, who frees it with SysFreeString. An empty text still gives a
  // string of length 0, not null, so null here means that memory ran out.
  static HRESULT Answer(const std::wstring& text, BSTR* answer) {
    if (answer == nullptr) return E_POINTER;
    *answer = SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
    return *answer != nullptr ? S_OK : E_OUTOFMEMORY;
  }

  // Starts at 1 for the reference the creator receives.
  LONG references_ = 1;
  IAccessible* standard_;
  HWND control_;
  std::wstring name_;
  RowName row_name_;
  CurrentValue value_;
};

}  // namespace

IAccessible* MakeNamedAccessible(IAccessible* standard, HWND control, std::wstring name,
                                 RowName row_name, CurrentValue value) {
  return new NamedAccessible(standard, control, std::move(name), std::move(row_name),
                             std::move(value));
}

}  // namespace tallyfix
