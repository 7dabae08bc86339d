#pragma once

class QApplication;
class QFont;

// The application's name, version, icon, style and font, and Qt's own texts in French; done before
// the window is built.
void configureApplication(QApplication& application);

// The window's font: a sans serif close to the classic 8-point dialog font, 11 pixels high.
QFont windowFont();
