// The address book library over folders of contact files.

#include "wabobjects.h"

#include "mapi/component/faultanswers.h"

#include "platform/codepage.h"
#include "platform/export.h"

using namespace wabstandin;

extern "C" KAVREL_EXPORT mapi::HRESULT WABOpen(mapi::IAddrBook** addressBook,
                                               wab::IWABObject** wabObject,
                                               const wab::WAB_PARAM* parameters, mapi::ULONG)
{
    if (!addressBook || !wabObject)
        return mapi::E_INVALIDARG;
    *addressBook = nullptr;
    *wabObject = nullptr;
    const QString file = parameters && parameters->szFileName
                             ? platform::fromSystemCodePage(parameters->szFileName)
                             : QString();
    const bool identity = parameters && (parameters->ulFlags & wab::WAB_ENABLE_PROFILES) != 0;
    // The user's own address book is made at its first open, and made anew when it went.
    if (file.isEmpty())
        wabstore::makeDefaultAddressBook();
    auto store = std::make_shared<const WabStore>(file, identity);
    if (const mapi::HRESULT refused =
            mapistandin::faultAnswer(store->folder(), mapistandin::StoreAccess::Open);
        refused != mapi::S_OK)
        return refused;
    *addressBook = mapistandin::handOut<mapi::IAddrBook>(new CWabAddrBook(std::move(store)));
    *wabObject = mapistandin::handOut<wab::IWABObject>(new CWabObject);
    return mapi::S_OK;
}
