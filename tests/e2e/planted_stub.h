// What the planted stub DLL and the driver agree on: loaded into a process, the stub leaves a marker
// file beside itself, named after it with this suffix (uxtheme.dll leaves uxtheme.dll.loaded).
#pragma once

const char PlantedStubMarkerSuffix[] = ".loaded";
