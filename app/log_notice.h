#pragma once

#include <string>

class QWidget;

inline constexpr const char* kLogNoticeTitle = "Hinweis";

// The notice's text for a log of that name: three lines.
std::string LogNoticeText(const std::string& fileName);

// Shows the notice that names the new log, modal over its owner with the owner's font, and
// returns once it has been closed, with the owner active again and the focus where it was.
void ShowLogNotice(QWidget& owner, const std::string& fileName);
