<?xml version="1.0" encoding="UTF-8"?>
<!-- The full display of bench_format's format, written in XSLT for the comparison
     in compare-xslt.sh: the same HTML from the same records given as MARCXML. -->
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform"
                xmlns:marc="http://www.loc.gov/MARC21/slim" exclude-result-prefixes="marc">
  <xsl:output method="html" encoding="UTF-8"/>

  <xsl:template match="/marc:collection">
    <xsl:apply-templates select="marc:record"/>
  </xsl:template>

  <xsl:template name="sub">
    <xsl:param name="field"/>
    <xsl:param name="code"/>
    <xsl:param name="before"/>
    <xsl:if test="string($field/marc:subfield[@code=$code])">
      <xsl:value-of select="$before"/>
      <xsl:value-of select="$field/marc:subfield[@code=$code]"/>
    </xsl:if>
  </xsl:template>

  <xsl:template match="marc:record">
    <xsl:variable name="f200" select="marc:datafield[@tag='200'][1]"/>
    <xsl:variable name="f210" select="marc:datafield[@tag='210'][1]"/>
    <xsl:variable name="f215" select="marc:datafield[@tag='215'][1]"/>
    <xsl:variable name="f700" select="marc:datafield[@tag='700'][1]"/>
    <div class="record">
      <p class="author">
        <b>
          <xsl:value-of select="$f700/marc:subfield[@code='a']"/>
          <xsl:call-template name="sub"><xsl:with-param name="field" select="$f700"/><xsl:with-param name="code" select="'b'"/><xsl:with-param name="before" select="' '"/></xsl:call-template>
        </b>
        <xsl:for-each select="marc:datafield[@tag='701']">
          <xsl:if test="position() &gt; 1">, </xsl:if>
          <xsl:value-of select="marc:subfield[@code='a']"/>
          <xsl:call-template name="sub"><xsl:with-param name="field" select="."/><xsl:with-param name="code" select="'b'"/><xsl:with-param name="before" select="' '"/></xsl:call-template>
        </xsl:for-each>
      </p>
      <p class="title">
        <xsl:value-of select="$f200/marc:subfield[@code='a']"/>
        <xsl:call-template name="sub"><xsl:with-param name="field" select="$f200"/><xsl:with-param name="code" select="'e'"/><xsl:with-param name="before" select="' : '"/></xsl:call-template>
        <xsl:call-template name="sub"><xsl:with-param name="field" select="$f200"/><xsl:with-param name="code" select="'f'"/><xsl:with-param name="before" select="' / '"/></xsl:call-template>
      </p>
      <p class="imprint">
        <xsl:value-of select="$f210/marc:subfield[@code='a']"/>
        <xsl:call-template name="sub"><xsl:with-param name="field" select="$f210"/><xsl:with-param name="code" select="'c'"/><xsl:with-param name="before" select="' : '"/></xsl:call-template>
        <xsl:call-template name="sub"><xsl:with-param name="field" select="$f210"/><xsl:with-param name="code" select="'d'"/><xsl:with-param name="before" select="', '"/></xsl:call-template>
        <xsl:text>. - </xsl:text>
        <xsl:value-of select="$f215/marc:subfield[@code='a']"/>
        <xsl:call-template name="sub"><xsl:with-param name="field" select="$f215"/><xsl:with-param name="code" select="'1'"/><xsl:with-param name="before" select="' '"/></xsl:call-template>
        <xsl:call-template name="sub"><xsl:with-param name="field" select="$f215"/><xsl:with-param name="code" select="'c'"/><xsl:with-param name="before" select="' : '"/></xsl:call-template>
      </p>
      <xsl:for-each select="marc:datafield[@tag='225'][1]">
        <p class="series">(<xsl:value-of select="marc:subfield[@code='a']"/>
          <xsl:call-template name="sub"><xsl:with-param name="field" select="."/><xsl:with-param name="code" select="'v'"/><xsl:with-param name="before" select="' ; '"/></xsl:call-template>)</p>
      </xsl:for-each>
      <xsl:for-each select="marc:datafield[@tag='300']">
        <p class="note"><xsl:value-of select="marc:subfield[@code='a']"/></p>
      </xsl:for-each>
      <xsl:for-each select="marc:datafield[@tag='331'][1]">
        <p class="annotation"><i><xsl:value-of select="marc:subfield[@code='a']"/></i></p>
      </xsl:for-each>
      <p class="isbn">ISBN <xsl:value-of select="marc:datafield[@tag='010'][1]/marc:subfield[@code='a']"/>
        <xsl:call-template name="sub"><xsl:with-param name="field" select="marc:datafield[@tag='010'][1]"/><xsl:with-param name="code" select="'d'"/><xsl:with-param name="before" select="' : '"/></xsl:call-template>
      </p>
      <ul class="subjects">
        <xsl:for-each select="marc:datafield[@tag='606']">
          <li>
            <xsl:for-each select="marc:subfield">
              <xsl:if test="position() &gt; 1">. </xsl:if>
              <xsl:value-of select="."/>
            </xsl:for-each>
          </li>
        </xsl:for-each>
      </ul>
      <p class="keywords">
        <font style="color: #FF0000">
          <xsl:for-each select="marc:datafield[@tag='610']">
            <xsl:if test="position() &gt; 1">, </xsl:if>
            <xsl:value-of select="marc:subfield[@code='a']"/>
          </xsl:for-each>
        </font>
      </p>
      <p class="class">
        <xsl:if test="marc:datafield[@tag='621']">BBK <xsl:value-of select="marc:datafield[@tag='621'][1]/marc:subfield[@code='a']"/></xsl:if>
        <xsl:if test="marc:datafield[@tag='675']"> UDC <xsl:value-of select="marc:datafield[@tag='675'][1]/marc:subfield[@code='a']"/></xsl:if>
      </p>
      <table class="copies">
        <xsl:for-each select="marc:datafield[@tag='910']">
          <tr>
            <td><xsl:value-of select="marc:subfield[@code='b']"/></td>
            <td><xsl:value-of select="marc:subfield[@code='d']"/></td>
            <td><xsl:value-of select="translate(marc:subfield[@code='u'], 'abcdefghijklmnopqrstuvwxyz', 'ABCDEFGHIJKLMNOPQRSTUVWXYZ')"/>.  </td>
          </tr>
        </xsl:for-each>
      </table>
      <p class="mfn">MFN <xsl:value-of select="format-number(marc:controlfield[@tag='001'], '000000')"/></p>
    </div>
  </xsl:template>
</xsl:stylesheet>
