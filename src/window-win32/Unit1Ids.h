// Numbers of the main window's stored definition (res/Unit1.rc) and of its controls, shared by
// the resource script, the program and the window test.
#pragma once

// The window's definition, a DIALOGEX template read by StoredForm: its coordinates are pixels.
#define IDD_FORM1 100

// Controls: each is found under its parent by this number. IDC_PANEL1 is also the number of
// the template that holds the panel's own controls.
#define IDC_IMAGE1 101
#define IDC_MEMO2 102
#define IDC_PANEL1 103
#define IDC_MEMO1 104
#define IDC_BUTTON1 105
