# SPDX-License-Identifier: GPL-3.0-or-later
# The Windows installer: for the user who runs it, without administrator rights, under
# %LOCALAPPDATA%\Programs\Kymalo, with an entry in the Start menu and one in the installed programs
# (the user's own part of the registry) that uninstalls it. In French, as the program is.
# windows/package.sh defines VERSION, STAGING (the folder to install), FILES (an include file
# that removes every installed file and folder), ICON and OUTFILE.
# A 64-bit installer for a 64-bit program: it runs where the program runs, without the 32-bit
# subsystem (WoW64, which a 64-bit Wine may lack).
Target amd64-unicode
SetCompressor /SOLID lzma
RequestExecutionLevel user
ManifestDPIAware true

!include "MUI2.nsh"

!define UninstallKey "Software\Microsoft\Windows\CurrentVersion\Uninstall\Kymalo"

Name "Kymalo"
OutFile "${OUTFILE}"
InstallDir "$LOCALAPPDATA\Programs\Kymalo"
InstallDirRegKey HKCU "${UninstallKey}" "InstallLocation"

VIProductVersion "${VERSION}"
VIFileVersion "${VERSION}"
VIAddVersionKey /LANG=1036 "ProductName" "Kymalo"
VIAddVersionKey /LANG=1036 "FileDescription" "Installation de Kymalo"
VIAddVersionKey /LANG=1036 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=1036 "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=1036 "LegalCopyright" "Licence publique générale GNU, version 3 ou ultérieure"

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_FINISHPAGE_RUN "$INSTDIR\kymalo.exe"
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "French"

Section
  SetShellVarContext current
  SetOutPath "$INSTDIR"
  File /r "${STAGING}\*"
  WriteUninstaller "$INSTDIR\uninstall.exe"
  CreateShortcut "$SMPROGRAMS\Kymalo.lnk" "$INSTDIR\kymalo.exe" "" "$INSTDIR\kymalo.exe" 0

  WriteRegStr HKCU "${UninstallKey}" "DisplayName" "Kymalo"
  WriteRegStr HKCU "${UninstallKey}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKCU "${UninstallKey}" "DisplayIcon" "$\"$INSTDIR\kymalo.exe$\",0"
  WriteRegStr HKCU "${UninstallKey}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKCU "${UninstallKey}" "UninstallString" "$\"$INSTDIR\uninstall.exe$\""
  WriteRegStr HKCU "${UninstallKey}" "QuietUninstallString" "$\"$INSTDIR\uninstall.exe$\" /S"
  WriteRegDWORD HKCU "${UninstallKey}" "NoModify" 1
  WriteRegDWORD HKCU "${UninstallKey}" "NoRepair" 1
SectionEnd

# Only what the installer put there: a folder the user chose that holds files of their own keeps
# them, and so the folder.
Section "Uninstall"
  SetShellVarContext current
  Delete "$SMPROGRAMS\Kymalo.lnk"
  !include "${FILES}"
  Delete "$INSTDIR\uninstall.exe"
  RMDir "$INSTDIR"
  # The folder of per-user programs, where the installer had to make it and nothing else is in it.
  RMDir "$LOCALAPPDATA\Programs"
  DeleteRegKey HKCU "${UninstallKey}"
SectionEnd
