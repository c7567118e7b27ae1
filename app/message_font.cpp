/*
 * Gathers the fixed texts of the main window, the help window and the log notice into one list,
 * and fits the system message font to all of them together.
 */
#include "app/message_font.h"

#include <vector>

#include "app/font_fit.h"
#include "app/help_window.h"
#include "app/log_notice.h"
#include "app/main_window.h"
#include "app/system_message_font.h"

QFont MessageFont() {
    std::vector<FixedText> texts = MainWindowTexts();
    for (const std::vector<FixedText>& more : {HelpWindowTexts(), LogNoticeTexts()}) {
        texts.insert(texts.end(), more.begin(), more.end());
    }
    return FittedFont(SystemMessageFont(), texts);
}
