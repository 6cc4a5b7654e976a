; The Windows installer: per user, without administrator rights, into the user's own programs
; folder (%LOCALAPPDATA%\Programs), from the portable folder tools/windows makes. Built by
; tools/instalador-windows, which passes:
;   DEFINICOES  the build's instalador.nsh (NOME, VERSAO, VERSAO_4, PASTA_DADOS, SITE)
;   PASTA       the portable folder;  APAGAR  its files and folders as Delete/RMDir lines
;   ICONE       the program's icon;   SAIDA   the installer to write
;   COMPRESSAO  optional: zlib instead of solid LZMA (a test's quick installer)
; The data folder (%APPDATA%\PASTA_DADOS: models and preferences) is never the installer's: it
; outlives an uninstall and an upgrade.
Unicode true
Target amd64-unicode
!include "${DEFINICOES}"
!include "MUI2.nsh"
!include "FileFunc.nsh"
!include "LogicLib.nsh"

!define CHAVE_DESINSTALAR "Software\Microsoft\Windows\CurrentVersion\Uninstall\${NOME}"
!define DESINSTALADOR "desinstalar.exe"

!ifdef COMPRESSAO
  SetCompressor ${COMPRESSAO}
!else
  SetCompressor /SOLID lzma
!endif
Name "${NOME}"
Caption "Instalação do ${NOME} ${VERSAO}"
UninstallCaption "Remoção do ${NOME}"
OutFile "${SAIDA}"
RequestExecutionLevel user
InstallDir "$LOCALAPPDATA\Programs\${NOME}"
InstallDirRegKey HKCU "${CHAVE_DESINSTALAR}" "InstallLocation"
ManifestDPIAware true
BrandingText "${NOME} ${VERSAO}"

!define MUI_ICON "${ICONE}"
!define MUI_UNICON "${ICONE}"
!define MUI_ABORTWARNING
!define MUI_COMPONENTSPAGE_NODESC

!insertmacro MUI_PAGE_WELCOME
!define MUI_PAGE_CUSTOMFUNCTION_LEAVE PastaEscolhida
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_COMPONENTS
!insertmacro MUI_PAGE_INSTFILES
!define MUI_FINISHPAGE_RUN "$INSTDIR\marvessa.exe"
!define MUI_FINISHPAGE_RUN_TEXT "Abrir o ${NOME} agora"
!insertmacro MUI_PAGE_FINISH

!define MUI_UNCONFIRMPAGE_TEXT_TOP "O ${NOME} (programa e atalhos) será removido da pasta abaixo. Seus modelos e preferências ficam guardados em $APPDATA\${PASTA_DADOS}: a remoção não os apaga."
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!define MUI_FINISHPAGE_TITLE "${NOME} removido"
!define MUI_FINISHPAGE_TEXT "O programa e os atalhos foram removidos.$\r$\n$\r$\nSeus modelos e preferências continuam em $APPDATA\${PASTA_DADOS}. Se instalar o ${NOME} de novo, eles aparecem como estavam; para apagá-los, apague essa pasta."
!insertmacro MUI_UNPAGE_FINISH

!insertmacro MUI_LANGUAGE "PortugueseBR"

VIProductVersion "${VERSAO_4}"
VIFileVersion "${VERSAO_4}"
VIAddVersionKey /LANG=${LANG_PORTUGUESEBR} "ProductName" "${NOME}"
VIAddVersionKey /LANG=${LANG_PORTUGUESEBR} "CompanyName" "${NOME}"
VIAddVersionKey /LANG=${LANG_PORTUGUESEBR} "FileDescription" "Instalador do ${NOME}"
VIAddVersionKey /LANG=${LANG_PORTUGUESEBR} "FileVersion" "${VERSAO}"
VIAddVersionKey /LANG=${LANG_PORTUGUESEBR} "ProductVersion" "${VERSAO}"
VIAddVersionKey /LANG=${LANG_PORTUGUESEBR} "LegalCopyright" "${NOME}"

; A program that is running cannot be replaced or removed: Windows refuses to open its file for
; writing while it runs (so does Wine). Asks until the user closes it (Repetir) or gives up
; (Cancelar, and in a silent run): $0 is "" when every program is closed, "cancelado" otherwise.
!macro FECHAR_PROGRAMA un
Function ${un}FecharPrograma
  ${Do}
    StrCpy $0 ""
    ${ForEach} $1 1 2 + 1
      ${If} $1 == 1
        StrCpy $2 "marvessa.exe"
      ${Else}
        StrCpy $2 "marvessa-lote.exe"
      ${EndIf}
      ${If} ${FileExists} "$INSTDIR\$2"
        ClearErrors
        FileOpen $3 "$INSTDIR\$2" a
        ${If} ${Errors}
          StrCpy $0 $2
        ${Else}
          FileClose $3
        ${EndIf}
      ${EndIf}
    ${Next}
    ${If} $0 == ""
      Return
    ${EndIf}
    MessageBox MB_RETRYCANCEL|MB_ICONEXCLAMATION "O ${NOME} está aberto ($0).$\r$\n$\r$\nFeche o programa (e os lotes do marvessa-lote) e clique em Repetir." /SD IDCANCEL IDRETRY repetir
    StrCpy $0 "cancelado"
    Return
    repetir:
  ${Loop}
FunctionEnd
!macroend
!insertmacro FECHAR_PROGRAMA ""
!insertmacro FECHAR_PROGRAMA "un."

Function .onInit
  SetShellVarContext current
FunctionEnd

Function PastaEscolhida
  Call FecharPrograma
  ${If} $0 != ""
    Abort
  ${EndIf}
FunctionEnd

Section "${NOME} (programa)" SecPrograma
  SectionIn RO
  Call FecharPrograma
  ${If} $0 != ""
    SetErrorLevel 2
    Abort "O ${NOME} está aberto: a instalação foi cancelada."
  ${EndIf}
  ; An older version in this folder leaves through its own uninstaller, run in place (it keeps the
  ; data folder), so no file of it lingers beside the new ones.
  ${If} ${FileExists} "$INSTDIR\${DESINSTALADOR}"
    DetailPrint "Removendo a versão anterior"
    ExecWait '"$INSTDIR\${DESINSTALADOR}" /S _?=$INSTDIR'
  ${EndIf}
  SetOutPath "$INSTDIR"
  File /r "${PASTA}\*"
  WriteUninstaller "$INSTDIR\${DESINSTALADOR}"
  CreateShortcut "$SMPROGRAMS\${NOME}.lnk" "$INSTDIR\marvessa.exe" "" "$INSTDIR\marvessa.exe" 0

  ; The system's list of installed programs.
  WriteRegStr HKCU "${CHAVE_DESINSTALAR}" "DisplayName" "${NOME}"
  WriteRegStr HKCU "${CHAVE_DESINSTALAR}" "DisplayVersion" "${VERSAO}"
  WriteRegStr HKCU "${CHAVE_DESINSTALAR}" "Publisher" "${NOME}"
  WriteRegStr HKCU "${CHAVE_DESINSTALAR}" "DisplayIcon" "$\"$INSTDIR\marvessa.exe$\",0"
  WriteRegStr HKCU "${CHAVE_DESINSTALAR}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKCU "${CHAVE_DESINSTALAR}" "UninstallString" "$\"$INSTDIR\${DESINSTALADOR}$\""
  WriteRegStr HKCU "${CHAVE_DESINSTALAR}" "QuietUninstallString" "$\"$INSTDIR\${DESINSTALADOR}$\" /S"
  !if "${SITE}" != ""
    WriteRegStr HKCU "${CHAVE_DESINSTALAR}" "URLInfoAbout" "${SITE}"
  !endif
  WriteRegDWORD HKCU "${CHAVE_DESINSTALAR}" "NoModify" 1
  WriteRegDWORD HKCU "${CHAVE_DESINSTALAR}" "NoRepair" 1
  ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
  IntFmt $0 "0x%08X" $0
  WriteRegDWORD HKCU "${CHAVE_DESINSTALAR}" "EstimatedSize" "$0"
SectionEnd

Section "Atalho na Área de Trabalho" SecAreaDeTrabalho
  CreateShortcut "$DESKTOP\${NOME}.lnk" "$INSTDIR\marvessa.exe" "" "$INSTDIR\marvessa.exe" 0
SectionEnd

Function un.onInit
  SetShellVarContext current
FunctionEnd

Section "Uninstall"
  Call un.FecharPrograma
  ${If} $0 != ""
    SetErrorLevel 2
    Abort "O ${NOME} está aberto: a remoção foi cancelada."
  ${EndIf}
  ; Only what the installer put there, by name: a folder chosen by the user may hold other files.
  !include "${APAGAR}"
  Delete "$INSTDIR\${DESINSTALADOR}"
  RMDir "$INSTDIR"
  Delete "$SMPROGRAMS\${NOME}.lnk"
  Delete "$DESKTOP\${NOME}.lnk"
  DeleteRegKey HKCU "${CHAVE_DESINSTALAR}"
  DetailPrint "Seus modelos e preferências continuam em $APPDATA\${PASTA_DADOS}."
SectionEnd
