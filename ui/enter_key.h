// Tells an Enter let go in a text box from one that was also pressed there.
// The boxes act when Enter is let go; an Enter pressed to close the About
// box is let go after the box has gone, over the window below it, and must
// not act there too.
//
//   if (watched == txtIn_ && enter_.Released(*event)) cmdOK_Click();
#ifndef ONDRI_UI_ENTER_KEY_H_
#define ONDRI_UI_ENTER_KEY_H_

class QEvent;

namespace ondri {

class EnterKey {
 public:
  // Takes every event of the box. True for the release of an Enter (Return
  // or the keypad's) whose press the box received; auto-repeats aside.
  bool Released(const QEvent& event);

 private:
  bool pressed_ = false;
};

}  // namespace ondri

#endif  // ONDRI_UI_ENTER_KEY_H_
