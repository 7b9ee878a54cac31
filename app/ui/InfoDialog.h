// The information dialog: the program's and the printer's versions, the
// last print's time and the maker's homepage. OK and the title bar's close
// send UM_INFO_CLOSED to the view.
#pragma once

#include <QDialog>

#include <string>

class CtolkaApp;
class MessageTarget;


class pexaInfo : public QDialog {
    Q_OBJECT
public:
    pexaInfo(CtolkaApp& app, MessageTarget& view, const std::string& printTimeText, QWidget* parent);

protected:
    void closeEvent(QCloseEvent* event) override;
    void reject() override;

private:
    void finish();
    MessageTarget& view_;
    bool closed_ = false;
};
