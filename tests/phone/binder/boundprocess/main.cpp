// Binds device management, and answers each line of its input with the API's version or the
// binder's code. It ends without terminating the family.

#include "phone/api/devices.h"

#include <iostream>
#include <string>

int main()
{
    phone::DMAPI_Initialize(phone::kDeviceApiVersion);
    for (std::string line; std::getline(std::cin, line);)
        std::cout << phone::DMAPI_GetAPIVersion() << std::endl;
}
