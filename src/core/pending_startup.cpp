// Temporary: stands in for the runner's start-up until it is written (delete this file then).
#include "app/login.h"
#include "core/view_controller.h"

namespace dvz {

void ViewController::viewDidLoad() {}
void ViewController::viewDidLayoutSubviews() {}
void ViewController::viewWillAppear(bool) {}
void ViewController::viewDidAppear(bool) {}
void ViewController::locationManager_didChangeAuthorizationStatus(CLLocationManager&,
                                                                  CLAuthorizationStatus) {}
login::login() {}
login::login(FromArchive) {}
void login::viewDidLoad() {}

}  // namespace dvz
