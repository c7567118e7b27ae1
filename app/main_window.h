#pragma once

#include <QLabel>
#include <QLineEdit>
#include <QWidget>
#include <vector>

#include "app/font_fit.h"
#include "app/picture_button.h"
#include "app/pictures.h"
#include "conversion/fields/number_fields.h"
#include "conversion/numbers/scale_state.h"

// The calculator's window: seventeen widgets at fixed pixel positions. It only builds and holds
// them; what a click or a key does is decided by the dispatch.
class MainWindow : public QWidget {
    Q_OBJECT

  public:
    // Builds the widgets in their tab order, the scale fields showing the state's ratio, every
    // widget in the given font.
    MainWindow(const Pictures& pictures, const ScaleState& state, const QFont& font);

    NumberFields Fields() const;

    // Shows the log button's picture, tooltip and face for whether a log is open.
    void ShowLogState(bool logging);

    PictureButton* logToggleButton;
    PictureButton* helpButton;
    QLineEdit* originalScaleField;
    QLineEdit* ratioSeparator;
    QLineEdit* modelScaleField;
    QLabel* originalLabel;
    QLineEdit* originalSizeField;
    PictureButton* copyOriginalButton;
    PictureButton* pasteOriginalButton;
    PictureButton* clearOriginalButton;
    PictureButton* toOriginalButton;
    PictureButton* toModelButton;
    QLabel* modelLabel;
    QLineEdit* modelSizeField;
    PictureButton* copyModelButton;
    PictureButton* pasteModelButton;
    PictureButton* clearModelButton;

  signals:
    // The user (or the window manager) asked to close the window. The window stays open: the
    // program decides what a close request means.
    void closeRequested();

  protected:
    void closeEvent(QCloseEvent* event) override;

  private:
    const Pictures& pictures_;
};

// The texts of the window whose boxes are fixed, with the widest number each field shows in use.
std::vector<FixedText> MainWindowTexts();

// The version comes from the build (the project's version in CMake), so it is set in one place.
inline constexpr const char* kMainWindowTitle = "Vantrelo " VANTRELO_VERSION;
