/*
 * Loads a language's LANGID and message texts. Each is read with the current value as its default,
 * so whatever the file lacks stays as it was.
 */
#include "core/LanguageTexts.h"

#include "core/DelphiInt.h"
#include "core/LanguageChoice.h"
#include "core/MessageTable.h"
#include "core/Settings.h"

namespace stvx {

void ReadLanguageMessages(IIniStore& ini, const std::wstring& fileName) {
    const std::wstring path = LanguagePath(fileName);
    const std::wstring id =
        ReadIniString(ini, LanguageSection, LanguageIDKey, std::to_wstring(LanguageID), path);
    LanguageID = static_cast<uint16_t>(static_cast<uint32_t>(StrToIntDef(id, LanguageID)) & 0xFFFF);
    for (const TMessageDef& def : MessageDefs())
        Messages().Set(def.Id, ReadIniString(ini, IniSection, def.Key, MsgText(def.Id), path));
}

} // namespace stvx
