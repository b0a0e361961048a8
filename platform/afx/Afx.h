// The class-library core in one include.
#pragma once
#include "platform/win/Win.h"
#include "platform/afx/Object.h"
#include "platform/afx/Exception.h"
#include "platform/afx/File.h"
#include "platform/afx/MemFile.h"
#include "platform/afx/SharedFile.h"
#include "platform/afx/String.h"
#include "platform/afx/Archive.h"
#include "platform/afx/Array.h"
#include "platform/afx/List.h"
