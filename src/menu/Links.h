#pragma once

namespace nerith {

// The web pages the menu offers, each behind a Yes/No prompt. The preferences window opens
// the same pages through the menu's handlers, so this is the one place for the addresses.
struct LinkTarget {
    const char *procedure; // the handler that reports its errors
    const char *address;
    const char *prompt;
};

namespace links {
inline constexpr LinkTarget coffee{
    "mnuCoffee_ClickEvent", "https://ko-fi.com/nerithwidget",
    "Help support the creation of more widgets like this, DO send us a coffee! This button "
    "opens a browser window and connects to the Kofi donate page for this widget. Will you be "
    "kind and proceed?"};
inline constexpr LinkTarget support{
    "mnuSupport_ClickEvent", "https://github.com/nerith-widget/nerith/issues",
    "Visiting the support page - this button opens a browser window and connects to our Github "
    "issues page where you can send us a support query. Proceed?"};
inline constexpr LinkTarget facebook{
    "mnuFacebook_Click", "https://www.facebook.com/nerithwidget",
    "Visiting the Facebook chat page - this button opens a browser window and connects to our "
    "Facebook chat page. Proceed?"};
inline constexpr LinkTarget latest{
    "mnuLatest_Click", "https://github.com/nerith-widget/nerith/raw/main/Setup.exe",
    "Download latest version of the program from github - this button opens a browser window "
    "and connects to the widget download page where you can check and download the latest "
    "SETUP.EXE file). Proceed?"};
inline constexpr LinkTarget repository{
    "lblGitHub_DblClick", "https://github.com/nerith-widget/nerith",
    "This option opens a browser window and take you straight to Github. Proceed?"};
inline constexpr LinkTarget widgets{
    "mnuWidgets_Click", "https://www.deviantart.com/nerithwidget/gallery",
    " This button opens a browser window and connects to the page of my other widgets on my "
    "site. Do you wish to proceed?"};
} // namespace links

} // namespace nerith
