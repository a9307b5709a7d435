// SPDX-License-Identifier: MIT
// The numbers of the program's resources and of the form's controls. The framework's
// standard command numbers are in platform/commands/CommandIds.h; the resources themselves
// are in the other headers of this folder.
#pragma once

// Menu, accelerators, icon, toolbar bitmap and document string of the main frame.
inline constexpr unsigned IDR_MAINFRAME = 2;
// Dialog templates: the form view and the About box.
inline constexpr unsigned IDD_KELMORA_FORM = 101;
inline constexpr unsigned IDD_ABOUTBOX = 102;

// Controls of the form. The buttons' numbers do not follow their order on screen.
inline constexpr int IDC_DRIVES = 104;
inline constexpr int IDC_DIRECTORIES = 105;
inline constexpr int IDC_FILTERS = 106;
inline constexpr int IDC_AVAILABLE_FILES = 107;
inline constexpr int IDC_SELECTED_FILES = 108;
inline constexpr int IDC_REMOVE_FILES = 109;
inline constexpr int IDC_ADD_FILES = 110;
inline constexpr int IDC_RESULTS = 111;
inline constexpr int IDC_GO = 112;
// Labels and the About box's icon carry no number of their own.
inline constexpr int IDC_STATIC = -1;
