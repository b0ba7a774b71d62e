// Never in the face of combat: combat's own files may include it.
#pragma once
